/*
 * Keeps the list of A/B test-data classes as names and converts between those names and types.
 * Names enter the list from settings, from AddTestData, or from marked fields of a service class
 * through AddMarkedTestData. GetAllTestDataTypes later resolves them against the type registry.
 */
#include "core/startup/RequiredAbDataStorage.h"

#include <algorithm>

#include "core/helpers/Reflection/MemberRegistry.h"
#include "engine/os/Log.h"

namespace Modules::General {

namespace {
// The full name part of "Full.Name" or "Full.Name, Module".
std::string_view FullNamePart(std::string_view name) {
    // "A.B, M" gives "A.B"; a name without a comma is returned whole. The result is a view into
    // the argument and must not outlive it.
    const auto comma = name.find(',');
    return comma == std::string_view::npos ? name : name.substr(0, comma);
}
}  // namespace

void RequiredAbDataStorage::AddTestData(const Type& type) {
    // Only the full name part is compared, so a listed "A.B, M" already covers type A.B and no
    // second entry is made.
    const bool listed = std::any_of(requiredAbDataClasses.begin(), requiredAbDataClasses.end(),
                                    [&](const std::string& name) { return FullNamePart(name) == type.FullName(); });
    if (!listed) requiredAbDataClasses.push_back(type.FullName());
}

void RequiredAbDataStorage::RemoveTestData(const Type& type) {
    std::erase_if(requiredAbDataClasses,
                  [&](const std::string& name) { return FullNamePart(name) == type.FullName(); });
}

std::vector<const Type*> RequiredAbDataStorage::GetAllTestDataTypes() const {
    std::vector<const Type*> types;
    for (const std::string& name : requiredAbDataClasses) {
        if (const Type* type = TypeRegistry::Shared().Find(name)) {
            types.push_back(type);
        } else {
            loom::Log::Warning("[RequiredAbDataStorage] No class named '" + name + "'; left out");
        }
    }
    return types;
}

std::vector<const Type*> RequiredAbDataStorage::MarkedTestDataTypes(const Type& serviceType) {
    std::vector<const Type*> types;
    // The walk goes from the service class up to its bases, so marks on the derived class come
    // first.
    for (const Type* type = &serviceType; type != nullptr; type = Reflection::MemberRegistry::BaseClass(*type)) {
        const Reflection::TypeMembers* members = Reflection::MemberRegistry::Find(*type);
        // A class without registered members is passed over, but its bases are still searched.
        if (!members) continue;
        for (const Reflection::FieldInfo& field : members->fields)
            if (field.FieldType && field.IsDefined(TypeOf<RequiredAbData>())) types.push_back(field.FieldType);
    }
    return types;
}

void RequiredAbDataStorage::AddMarkedTestData(const Type& serviceType) {
    // MarkedTestDataTypes can return a class twice when two fields share it; AddTestData keeps the
    // list free of the repeat.
    for (const Type* type : MarkedTestDataTypes(serviceType)) AddTestData(*type);
}

}  // namespace Modules::General
