#pragma once

#include <nlohmann/json.hpp>

#include <typeindex>
#include <variant>

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace Modules::Kiln {

// A vector value as the converter sees it: none, or a two-, three- or four-component float vector.
using VectorValue = std::variant<std::monostate, loom::Vec2, loom::Vec3, loom::Vec4>;

// The JSON form of the engine's float vectors: {"x", "y"}, {"x", "y", "z"} or {"x", "y", "z", "w"}, in
// that order, each a single-precision number (its shortest text). Each kind can be switched off; a
// converter made without arguments takes all three. Stateless apart from the switches.
class VectorConverter {
public:
    VectorConverter() = default;
    VectorConverter(bool enableVector2, bool enableVector3, bool enableVector4)
        : EnableVector2(enableVector2), EnableVector3(enableVector3), EnableVector4(enableVector4) {}

    bool EnableVector2 = true;
    bool EnableVector3 = true;
    bool EnableVector4 = true;

    // True for exactly a vector type whose kind is switched on.
    bool CanConvert(std::type_index objectType) const;
    template <class T>
    bool CanConvert() const {
        return CanConvert(std::type_index(typeid(T)));
    }

    // Writes the vector; no value gives null.
    void WriteJson(nlohmann::ordered_json& writer, const VectorValue& value) const;
    // Any value that is not a vector is written as null.
    template <class T>
    void WriteJson(nlohmann::ordered_json& writer, const T& value) const {
        if constexpr (std::is_same_v<T, loom::Vec2> || std::is_same_v<T, loom::Vec3> || std::is_same_v<T, loom::Vec4>)
            WriteJson(writer, VectorValue(value));
        else
            writer = nullptr;
    }

    // Reads one vector of the requested kind (Vec2, Vec3, anything else Vec4): null gives the zero
    // vector; otherwise the value must be an object, whose absent members read as 0. A member that is
    // not a number fails with nlohmann::json's type_error.
    VectorValue ReadJson(const nlohmann::json& reader, std::type_index objectType) const;
    template <class T>
    T Read(const nlohmann::json& reader) const {
        return std::get<T>(ReadJson(reader, std::type_index(typeid(T))));
    }
};

}  // namespace Modules::Kiln
