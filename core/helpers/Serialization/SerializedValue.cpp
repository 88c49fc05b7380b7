/*
 * Maps run-time types to kinds and moves a content value in and out of the slot that the current
 * kind selects. The kind comes first, from the content or from a given type; Value and SetValue
 * both switch on it and leave the other slots untouched. A type missing from the table, or content
 * of another alternative than the slot's, ends in an exception.
 */
#include "core/helpers/Serialization/SerializedValue.h"

#include "core/system/Exceptions.h"

namespace Modules::General::Serialization {

namespace {

SerializedType KindOf(const Type& type) {
    const auto& dict = SerializedValue::typeDict();
    const auto it = dict.find(&type);
    if (it == dict.end()) throw KeyNotFoundException("The given key was not present in the dictionary.");
    return it->second;
}

// The alternative must match exactly, with no conversion between numbers: an integer 1 offered to
// a Float slot throws.
template <class T>
const T& Expect(const SerializedContent& value) {
    const T* typed = std::get_if<T>(&value);
    if (typed == nullptr) throw InvalidCastException("Specified cast is not valid.");
    return *typed;
}

}  // namespace

const std::map<const Type*, SerializedType>& SerializedValue::typeDict() {
    // Keys are addresses of type records. The loom::Object entry serves the handle alternative,
    // and the record of a class derived from it is not found.
    static const std::map<const Type*, SerializedType> dict{
        {&TypeOf<bool>(), SerializedType::Boolean},
        {&TypeOf<std::int32_t>(), SerializedType::Integer},
        {&TypeOf<float>(), SerializedType::Float},
        {&TypeOf<std::string>(), SerializedType::String},
        {&TypeOf<loom::Object>(), SerializedType::ObjectReference},
        {&TypeOf<loom::Vec2>(), SerializedType::Vector2},
        {&TypeOf<loom::Vec3>(), SerializedType::Vector3},
        {&TypeOf<Enum>(), SerializedType::Integer},
    };
    return dict;
}

const Type* SerializedValue::TypeOfContent(const SerializedContent& value) {
    // The case numbers are positions in SerializedContent, with 0 for the empty alternative; a
    // change to the order there must be repeated here.
    switch (value.index()) {
        case 1: return &TypeOf<bool>();
        case 2: return &TypeOf<std::int32_t>();
        case 3: return &TypeOf<float>();
        case 4: return &TypeOf<std::string>();
        case 5: return &TypeOf<loom::Object>();
        case 6: return &TypeOf<loom::Vec2>();
        case 7: return &TypeOf<loom::Vec3>();
        default: return nullptr;
    }
}

SerializedValue::SerializedValue(const SerializedContent& value, std::string name) {
    const Type* type = TypeOfContent(value);
    if (type == nullptr) throw ArgumentNullException("value");
    // The kind has to be set before SetValue runs, since with None the value would be dropped
    // without an error.
    parameterType = KindOf(*type);
    parameterName = std::move(name);
    SetValue(value);
}

SerializedValue::SerializedValue(const Type& type, std::string name) : parameterType(KindOf(type)), parameterName(std::move(name)) {}

// KindOf throws before the assignment, so a failed call keeps the old kind. Slots are not cleared:
// going from Integer to Float and back brings the old integer into view again.
void SerializedValue::SetParameterType(const Type& type) { parameterType = KindOf(type); }

SerializedContent SerializedValue::Value() const {
    switch (parameterType) {
        case SerializedType::Boolean: return boolValue;
        case SerializedType::Integer: return intValue;
        case SerializedType::Float: return floatValue;
        case SerializedType::String: return stringValue;
        case SerializedType::ObjectReference: return objectValue;
        case SerializedType::Vector2: return vector2Value;
        case SerializedType::Vector3: return vector3Value;
        default: return std::monostate{};
    }
}

void SerializedValue::SetValue(const SerializedContent& value) {
    switch (parameterType) {
        case SerializedType::Boolean: boolValue = Expect<bool>(value); break;
        case SerializedType::Integer: intValue = Expect<std::int32_t>(value); break;
        case SerializedType::Float: floatValue = Expect<float>(value); break;
        // The two reference kinds take nothing as an empty value.
        case SerializedType::String:
            // Empty content clears the text here, whereas the number, boolean and vector slots
            // answer it with InvalidCastException.
            stringValue = value.index() == 0 ? std::string() : Expect<std::string>(value);
            break;
        case SerializedType::ObjectReference:
            objectValue = value.index() == 0 ? loom::Handle<loom::Object>() : Expect<loom::Handle<loom::Object>>(value);
            break;
        case SerializedType::Vector2: vector2Value = Expect<loom::Vec2>(value); break;
        case SerializedType::Vector3: vector3Value = Expect<loom::Vec3>(value); break;
        default: break;
    }
}

}  // namespace Modules::General::Serialization
