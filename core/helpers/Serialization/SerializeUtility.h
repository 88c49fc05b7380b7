#pragma once

// Fields of engine objects that carry a marker attribute: list them, compare two objects field by field
// as JSON, and apply a recorded field value back. Classes declare their fields with
// Reflection::MemberBuilder and their bases with MODULES_TYPE(... .Bases<Base>()).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/helpers/Reflection/MemberRegistry.h"
#include "engine/runtime/Object.h"

namespace Modules::General::Serialization {

using Reflection::BindingFlags;
using Reflection::FieldInfo;

// One field's recorded value.
struct SerializedField {
    std::string field;
    std::string jsonValue;

    // Reads jsonValue as a value of the field's type and writes it into the object's field of that name;
    // nothing for a null object, an unknown field or text that is not such a value.
    void ApplyValue(loom::Object* object) const;
};

struct SerializeUtility {
    // The field of that name on the type, else on its base class, and so on up; null when none has it.
    static const FieldInfo* GetDeepField(const Type* type, std::string_view name, BindingFlags flags);
    // The type's fields, then its base class's, and so on up, leaving out fields marked not serialized.
    static std::vector<const FieldInfo*> GetDeepFields(const Type* type, BindingFlags flags);

    // Field name to current value for every instance field carrying the attribute (or one derived from
    // it), in GetDeepFields order; a name listed again further up keeps its first value. Empty when the
    // attribute or the object is null or the object's class declared no record.
    static std::vector<std::pair<std::string, Object>> FindFields(const loom::Object* object, const Type* attributeType);

    // The marked fields of instance whose JSON differs from the reference object's field of the same name
    // (fields only one of them has are left out); each also goes to the debug log as "name : value".
    static std::vector<SerializedField> DiffFields(const loom::Object* referenceObject, const loom::Object* instance,
                                                   const Type* attributeType);

    // The record of the object's class, when it declared one (MODULES_TYPE).
    static const Type* TypeOfObject(const loom::Object* object);
};

}  // namespace Modules::General::Serialization
