#pragma once

#include <string>
#include <vector>

#include "core/helpers/ScriptableSingleton.h"
#include "core/system/FieldList.h"
#include "core/system/Type.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {

// The mark on a service's field whose A/B test-data class the build must fetch, given as a field
// attribute: MemberBuilder<C>().Field("data", &C::data, {.attributes = {&TypeOf<RequiredAbData>()}}).
// RequiredAbDataStorage::AddMarkedTestData makes the storage's list from these marks.
class RequiredAbData {};

MODULES_TYPE(RequiredAbData, "Modules.General.RequiredAbData")

// The settings asset listing the A/B test-data classes this build needs besides those the game
// registers itself (assets/Settings/RequiredAbDataStorage.json: {"requiredAbDataClasses": [...]}).
// Names are full class names, optionally followed by ", " and the module that holds the class.
class RequiredAbDataStorage : public ScriptableSingleton<RequiredAbDataStorage> {
public:
    RequiredAbDataStorage() = default;

    // Appends the class's full name unless the list holds it already.
    void AddTestData(const Type& type);
    // Removes the class's full name when present.
    void RemoveTestData(const Type& type);
    // The classes named by the list, in list order, as the shared type registry knows them; a name the
    // registry does not know is left out with a warning.
    std::vector<const Type*> GetAllTestDataTypes() const;

    // The classes of the fields of `serviceType` (its base classes included) marked RequiredAbData, in
    // declaration order.
    static std::vector<const Type*> MarkedTestDataTypes(const Type& serviceType);
    // AddTestData for every class MarkedTestDataTypes finds.
    void AddMarkedTestData(const Type& serviceType);

    std::vector<std::string> requiredAbDataClasses;

    MODULES_FIELDS(RequiredAbDataStorage, requiredAbDataClasses)
};

MODULES_TYPE(RequiredAbDataStorage, "Modules.General.RequiredAbDataStorage")

}  // namespace Modules::General
