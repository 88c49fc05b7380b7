/*
 * Resolves members by name along a class's chain of bases and reads, writes or calls them through
 * the boxed accessors in their records. The lookups differ only in the member list and flags
 * handed to FindMember; the setters then pass the object through Target before using the record. A
 * found record is a pointer into what the registry holds, not a copy.
 */
#include "core/helpers/Reflection/ReflectionHelper.h"

namespace Modules::General::Reflection {

namespace {

template <class Info>
const Info* FindMember(const Type* type, std::string_view name, BindingFlags flags,
                       const std::vector<Info> TypeMembers::*list) {
    // Starting at the class itself lets a derived member hide a base one of the same name. Flags
    // count too: a static "Count" in the derived class does not stop an instance lookup from
    // reaching an instance "Count" in a base. A null type skips the loop.
    for (const Type* level = type; level != nullptr; level = MemberRegistry::BaseClass(*level)) {
        const TypeMembers* members = MemberRegistry::Find(*level);
        // A class that declared nothing does not end the search, since its bases may still have
        // the member.
        if (members == nullptr) continue;
        for (const Info& info : members->*list) {
            if (info.Name == name && info.Matches(flags)) return &info;
        }
    }
    return nullptr;
}

BindingFlags LookupFlags(const void* object) { return object != nullptr ? kInstanceMembers : kStaticMembers; }

}  // namespace

const PropertyInfo* ReflectionHelper::GetPropertyInfo(const Type* type, const void* object, std::string_view name) {
    return FindMember(type, name, LookupFlags(object), &TypeMembers::properties);
}

const FieldInfo* ReflectionHelper::GetFieldInfo(const Type* type, const void* object, std::string_view name) {
    return FindMember(type, name, LookupFlags(object), &TypeMembers::fields);
}

const MethodInfo* ReflectionHelper::FindMethod(const Type* type, std::string_view name, BindingFlags flags) {
    return FindMember(type, name, flags, &TypeMembers::methods);
}

const void* ReflectionHelper::Target(const Type* type, const void* object, const MemberInfoBase& member) {
    // Accessors cast the raw pointer straight to the declaring class, so an inherited instance
    // member needs the address of that base part within the object.
    if (object == nullptr || member.IsStatic || type == member.DeclaringType) return object;
    return type->Upcast(const_cast<void*>(object), *member.DeclaringType);
}

void ReflectionHelper::SetPropertyValue(const Type* type, void* object, std::string_view name, const Object& value) {
    const PropertyInfo* property = GetPropertyInfo(type, object, name);
    // A read-only property has an empty setter, and calling an empty std::function would throw.
    if (property == nullptr || !property->SetValue) return;
    property->SetValue(const_cast<void*>(Target(type, object, *property)), value);
}

void ReflectionHelper::SetFieldValue(const Type* type, void* object, std::string_view name, const Object& value) {
    const FieldInfo* field = GetFieldInfo(type, object, name);
    if (field == nullptr) return;
    field->SetValue(const_cast<void*>(Target(type, object, *field)), value);
}

std::function<Object(std::span<const Object>)> ReflectionHelper::CreateDelegateToMethod(const Type* type,
                                                                                      std::string_view methodName,
                                                                                      BindingFlags flags) {
    const MethodInfo* method = FindMethod(type, methodName, flags);
    if (method == nullptr) return {};
    return [method](std::span<const Object> arguments) {
        // Checked on each call, not on creation: an instance method still yields a non-empty
        // function, which throws when used.
        if (!method->IsStatic) throw InvalidOperationException("Non-static method requires a target.");
        return method->Invoke(nullptr, arguments);
    };
}

}  // namespace Modules::General::Reflection
