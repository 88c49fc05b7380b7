/*
 * Walks the reflection records of an object's class and its base classes to find fields by
 * attribute or by name, and reads or writes them as JSON. Marked pairs each field with a pointer
 * to the part of the object that declared it, and FindFields and DiffFields read through these
 * pairs. ApplyValue is the way back: it takes a name and a text as DiffFields records them and
 * sets that field on an object.
 */
#include "core/helpers/Serialization/SerializeUtility.h"

#include <typeinfo>

#include "core/helpers/CustomDebug.h"
#include "engine/os/JsonLimits.h"

namespace Modules::General::Serialization {

namespace {

struct MarkedField {
    const FieldInfo* field;
    const void* instance;  // the object as its declaring class
};

std::vector<MarkedField> Marked(const loom::Object* object, const Type* attributeType) {
    std::vector<MarkedField> out;
    if (object == nullptr || attributeType == nullptr) return out;
    const Type* type = SerializeUtility::TypeOfObject(object);
    if (type == nullptr) return out;
    // The cast to void gives the address of the complete object, which is where Upcast has to
    // start; a base class part may lie at another address.
    void* mostDerived = const_cast<void*>(dynamic_cast<const void*>(object));
    for (const FieldInfo* field : SerializeUtility::GetDeepFields(type, Reflection::kInstanceMembers)) {
        // Tested before the name check, so an unmarked field in a derived class does not hide a
        // marked one of the same name in a base class.
        if (!field->IsDefined(*attributeType)) continue;
        bool listed = false;
        for (const MarkedField& m : out) listed = listed || m.field->Name == field->Name;
        if (listed) continue;
        // A field is read through a pointer to its declaring class, so a field found on a base
        // class needs the adjusted address.
        const void* instance = type == field->DeclaringType ? mostDerived : type->Upcast(mostDerived, *field->DeclaringType);
        if (instance != nullptr) out.push_back({field, instance});
    }
    return out;
}

// For the log line only: a string loses its quotes and null becomes empty text, while the recorded
// value keeps its full JSON form.
std::string TextForm(const nlohmann::json& json) {
    if (json.is_null()) return {};
    if (json.is_string()) return json.get<std::string>();
    return json.dump();
}

}  // namespace

const Type* SerializeUtility::TypeOfObject(const loom::Object* object) {
    // Dereferencing inside typeid yields the run-time class of the object, not loom::Object.
    return object == nullptr ? nullptr : Type::FindByCppType(typeid(*object));
}

const FieldInfo* SerializeUtility::GetDeepField(const Type* type, std::string_view name, BindingFlags flags) {
    for (const Type* level = type; level != nullptr; level = Reflection::MemberRegistry::BaseClass(*level)) {
        const auto* members = Reflection::MemberRegistry::Find(*level);
        // A level without a record is skipped and the walk goes on to its base class.
        if (members == nullptr) continue;
        for (const FieldInfo& field : members->fields) {
            if (field.Name == name && field.Matches(flags)) return &field;
        }
    }
    return nullptr;
}

std::vector<const FieldInfo*> SerializeUtility::GetDeepFields(const Type* type, BindingFlags flags) {
    std::vector<const FieldInfo*> out;
    for (const Type* level = type; level != nullptr; level = Reflection::MemberRegistry::BaseClass(*level)) {
        const auto* members = Reflection::MemberRegistry::Find(*level);
        if (members == nullptr) continue;
        for (const FieldInfo& field : members->fields) {
            // The pointers lead into the registry's own field lists; nothing is copied.
            if (field.Matches(flags) && !field.IsNotSerialized) out.push_back(&field);
        }
    }
    return out;
}

std::vector<std::pair<std::string, Object>> SerializeUtility::FindFields(const loom::Object* object, const Type* attributeType) {
    std::vector<std::pair<std::string, Object>> out;
    for (const MarkedField& m : Marked(object, attributeType)) out.emplace_back(m.field->Name, m.field->GetValue(m.instance));
    return out;
}

std::vector<SerializedField> SerializeUtility::DiffFields(const loom::Object* referenceObject, const loom::Object* instance,
                                                          const Type* attributeType) {
    std::vector<SerializedField> out;
    const std::vector<MarkedField> reference = Marked(referenceObject, attributeType);
    for (const MarkedField& mine : Marked(instance, attributeType)) {
        for (const MarkedField& theirs : reference) {
            if (theirs.field->Name != mine.field->Name) continue;
            const nlohmann::json value = mine.field->GetJson(mine.instance);
            const std::string text = value.dump();
            // Values are compared by their JSON text. If the reference holds 5 and the instance 7,
            // the entry records "7", the instance's side.
            if (text != theirs.field->GetJson(theirs.instance).dump()) {
                out.push_back({mine.field->Name, text});
                CustomDebug::Log(mine.field->Name + " : " + TextForm(value));
            }
            // Marked lists a name once, so no second match can follow.
            break;
        }
    }
    return out;
}

void SerializedField::ApplyValue(loom::Object* object) const {
    if (object == nullptr) return;
    const Type* type = SerializeUtility::TypeOfObject(object);
    if (type == nullptr) return;
    const FieldInfo* found = SerializeUtility::GetDeepField(type, field, Reflection::kInstanceMembers);
    // Leaves before the text is parsed, so an unknown field gives no warning even when the text is
    // malformed.
    if (found == nullptr) return;
    const nlohmann::json json = loom::ParseOutsideJsonOrDiscarded(jsonValue);
    if (json.is_discarded()) {
        CustomDebug::Write(LogLevel::Warning, "SerializedField '" + field + "': the recorded value is not JSON; nothing applied");
        return;
    }
    void* mostDerived = dynamic_cast<void*>(object);
    void* target = type == found->DeclaringType ? mostDerived : type->Upcast(mostDerived, *found->DeclaringType);
    if (target != nullptr) found->SetJson(target, json);
}

}  // namespace Modules::General::Serialization
