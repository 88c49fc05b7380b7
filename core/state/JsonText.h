#pragma once

#include "core/system/FieldList.h"
#include "engine/os/JsonLimits.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Modules::General {

// The JSON text form of stored objects. Classes with a field list (MODULES_FIELDS) go field by field;
// everything else through the JSON library's to_json / from_json hooks.
struct JsonText {
    template <class T>
    static std::string Write(const T& value) {
        if constexpr (HasFields<T>) return FieldsToJson(value).dump();
        else return nlohmann::json(value).dump();
    }

    // The strict reader: standard JSON only, at most loom::kMaxJsonDepth levels deep; throws on any error.
    template <class T>
    static T Read(std::string_view text) {
        return Decode<T>(loom::ParseOutsideJsonOrThrow(text));
    }

    // The tolerant reader: also takes comments, single-quoted texts and trailing commas. Throws when
    // even that does not read, or when the text is nested too deep.
    template <class T>
    static T ReadTolerant(std::string_view text) {
        return Decode<T>(ParseTolerant(text));
    }

    // Strict first; on any error, the tolerant reader (whose errors reach the caller).
    template <class T>
    static T ReadEither(std::string_view text) {
        try {
            return Read<T>(text);
        } catch (const std::exception&) {
            return ReadTolerant<T>(text);
        }
    }

    static nlohmann::json ParseTolerant(std::string_view text);

private:
    template <class T>
    static T Decode(const nlohmann::json& json) {
        if constexpr (HasFields<T>) {
            T value{};
            FieldsFromJson(json, value);
            return value;
        } else {
            return json.get<T>();
        }
    }
};

}  // namespace Modules::General
