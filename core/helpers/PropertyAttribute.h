#pragma once

#include "core/system/TypeBuilder.h"
#include "engine/runtime/Object.h"

#include <string>
#include <utility>

namespace Modules::General {

// Marks for the editor's inspector (how a field of a settings asset or a component is drawn there).
// At run time they are plain records: attach them to a type record with .Attribute(...) when a tool
// needs to read them; nothing in the running game acts on them.
struct Attribute {};
struct PropertyAttribute : Attribute {};

// Draw a button.
struct ButtonAttribute : PropertyAttribute {};
// An array labelled by the names of an enumeration; the property name names the related member.
struct EnumArrayAttribute : PropertyAttribute {
    EnumArrayAttribute(std::string propertyName, const Type* enumType)
        : PropertyName(std::move(propertyName)), EnumType(enumType) {}
    std::string PropertyName;
    const Type* EnumType = nullptr;
};
// Edit an enumeration value as a set of flags.
struct EnumFlagsAttribute : PropertyAttribute {};
// The property through which edits of the field are applied.
struct PropertyValueAttribute : PropertyAttribute {
    explicit PropertyValueAttribute(std::string propertySetter) : propertyName(std::move(propertySetter)) {}
    const std::string& PropertyName() const { return propertyName; }

protected:
    std::string propertyName;
};
// Pick a sorting layer, applied through the named property.
struct SortingLayerAttribute : PropertyValueAttribute {
    using PropertyValueAttribute::PropertyValueAttribute;
};
// A text field holding the path of a packaged resource of the type (any engine object by default).
struct ResourceLinkAttribute : PropertyAttribute {
    ResourceLinkAttribute() : resourceType(&TypeOf<loom::Object>()) {}
    explicit ResourceLinkAttribute(const Type* type) : resourceType(type) {}
    const Type* resourceType;
};
// A text field holding a scene name.
struct SceneNameAttribute : PropertyAttribute {};
// Draw a vector on one compact line.
struct VectorCompactAttribute : PropertyAttribute {};
// A marker with no inspector role.
struct OverrideAttribute : Attribute {};

}  // namespace Modules::General
