#pragma once

// Any value kept with its JSON text and its type's full name, so that an asset can store it as text
// and get the value back after loading. Types are found by name only in the type registry
// (TypeRegistry::Shared); JsonValueCodecs::Register records both the type and how it is read and
// written as JSON.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/system/FieldList.h"
#include "core/system/Object.h"

namespace Modules::General::Serialization {

// A JSON tree as a value: what text read without a type name gives.
struct JsonTree {
    nlohmann::json value;
};
MODULES_TYPE(JsonTree, "Modules.General.Serialization.JsonTree")

class JsonValueCodecs {
public:
    struct Codec {
        std::function<nlohmann::json(const Object&)> write;
        // Empty when the JSON is not a value of the type.
        std::function<Object(const nlohmann::json&)> read;
    };

    // Makes T known by its full name (registered in the type registry) and readable and writable as JSON:
    // through its field list when it declares one, else through the JSON library.
    template <class T>
    static void Register() {
        Add(TypeOf<T>(), MakeCodec<T>());
    }

    template <class T>
    static Codec MakeCodec() {
        Codec codec;
        codec.write = [](const Object& value) -> nlohmann::json {
            auto typed = value.As<T>();
            return typed ? FieldCodec<T>::Encode(*typed) : nlohmann::json();
        };
        codec.read = [](const nlohmann::json& json) -> Object {
            auto value = std::make_shared<T>();
            if constexpr (HasFields<T>) {
                if (!json.is_object()) return {};
                FieldsFromJson(json, *value);
            } else {
                try {
                    *value = json.get<T>();
                } catch (const nlohmann::json::exception&) {
                    return {};
                }
            }
            return ObjectOf(value);
        };
        return codec;
    }

    static void Add(const Type& type, Codec codec);
    static const Codec* Find(const Type& type);
};

class JSONSerializedValue {
public:
    std::string json;
    std::string type;
    Object _value;

    const Object& Value() const { return _value; }
    // Keeps the value, its type's full name and its JSON text. ArgumentNullException for an empty value.
    void SetValue(const Object& value);

    // Before the asset is saved: the JSON text rewritten from the value.
    void OnBeforeSerialize();
    // After the asset was loaded: the value read back from the JSON text as the named type (a JSON tree
    // when no type is named). A type that is not registered, or text that is not such a value, leaves the
    // value empty with a warning line; the text and the type name are kept.
    void OnAfterDeserialize();

private:
    void WriteJson();
};

}  // namespace Modules::General::Serialization
