#pragma once

// A value of one of a few kinds kept in typed slots, for settings made in an editor.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "core/system/Type.h"
#include "engine/math/Math.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"

namespace Modules::General::Serialization {

enum class SerializedType {
    None = 0,
    Boolean = 1,
    Integer = 2,
    Float = 3,
    String = 4,
    ObjectReference = 5,
    Vector2 = 6,
    Vector3 = 7,
    Vector4 = 8,
    Rect = 9,
    AnimationCurve = 10,
    Bounds = 11,
    Gradient = 12,
    Quaternion = 13,
    Generic = 14,
};

// The general enumeration type: any enumeration value is stored as an Integer.
struct Enum {};
MODULES_TYPE(Enum, "System.Enum", .NoPublicConstructor())

// A value as the slots hold it: nothing, or one of the kinds with a slot.
using SerializedContent =
    std::variant<std::monostate, bool, std::int32_t, float, std::string, loom::Handle<loom::Object>, loom::Vec2, loom::Vec3>;

class SerializedValue {
public:
    bool boolValue = false;
    std::int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    loom::Handle<loom::Object> objectValue;
    loom::Vec2 vector2Value;
    loom::Vec3 vector3Value;
    SerializedType parameterType = SerializedType::None;
    std::string parameterName;

    SerializedValue() = default;
    // The kind of the value's type, the name, then the value. ArgumentNullException for an empty value.
    SerializedValue(const SerializedContent& value, std::string name);
    // The kind of the type and the name; the slots stay empty. KeyNotFoundException for a type
    // without a kind.
    SerializedValue(const Type& type, std::string name);

    // KeyNotFoundException for a type without a kind (for example a concrete enumeration type).
    void SetParameterType(const Type& type);

    // The content of the current kind's slot; nothing for the kinds without a slot.
    SerializedContent Value() const;
    // Stores into the current kind's slot (nothing for the kinds without one); InvalidCastException when
    // the value is of another kind.
    void SetValue(const SerializedContent& value);

    // Run-time type to kind; looked up by the exact type.
    static const std::map<const Type*, SerializedType>& typeDict();
    // The record of the type a content alternative holds (null for nothing).
    static const Type* TypeOfContent(const SerializedContent& value);
};

}  // namespace Modules::General::Serialization
