#pragma once

#include <nlohmann/json.hpp>

#include <typeindex>
#include <variant>

#include "core/helpers/Color32.h"
#include "engine/math/Math.h"

namespace Modules::Kiln {

// A colour value as the converter sees it: none, a float colour or a byte colour.
using ColorValue = std::variant<std::monostate, loom::Color, General::Color32>;

// The JSON form of both colour kinds: {"a", "r", "g", "b"} in that order, each a single-precision number
// (written in its shortest text, so it reads back to the same float); byte channels are divided by 255.
// JSON null stands for no colour. Stateless: one instance may serve any number of serializers and threads.
class ColorConverter {
public:
    // True for exactly the float colour type or exactly the byte colour type.
    bool CanConvert(std::type_index objectType) const;
    template <class T>
    bool CanConvert() const {
        return CanConvert(std::type_index(typeid(T)));
    }

    // Writes the value; no value gives null. A value of any other type fails with InvalidCastException
    // before anything is written.
    void WriteJson(nlohmann::ordered_json& writer, const ColorValue& value) const;
    template <class T>
    void WriteJson(nlohmann::ordered_json& writer, const T& value) const {
        if constexpr (std::is_same_v<T, loom::Color> || std::is_same_v<T, General::Color32>)
            WriteJson(writer, ColorValue(value));
        else
            ThrowInvalidCast();
    }

    // Reads one colour of the requested kind (a type CanConvert accepts): null gives all channels 0;
    // otherwise the value must be an object holding numbers "r", "g", "b" and "a" (others ignored, order
    // free). Byte channels are value x 255 rounded half to even and must lie in 0..255. Fails with
    // nlohmann::json's errors (type_error, out_of_range) when the form is wrong.
    ColorValue ReadJson(const nlohmann::json& reader, std::type_index objectType) const;
    template <class T>
    T Read(const nlohmann::json& reader) const {
        return std::get<T>(ReadJson(reader, std::type_index(typeid(T))));
    }

private:
    [[noreturn]] static void ThrowInvalidCast();
};

}  // namespace Modules::Kiln
