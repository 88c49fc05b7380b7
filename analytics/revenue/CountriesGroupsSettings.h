/*
 * Keeps the default country groups in a map sorted by name and exposes them as one reflected
 * property, which the type registration at the end ties to the asset type's name.
 */
#pragma once

#include <map>
#include <string>

#include "analytics/revenue/CountryGroup.h"
#include "core/helpers/ScriptableSingleton.h"
#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Analytics {

// The settings asset of the default ad-revenue country groups
// (assets/Settings/CountriesGroupsSettings.json: {"CountriesGroups": {"name": {"CountryCode": [...],
// "RevenueValue": [...]}}}).
class CountriesGroupsSettings : public General::ScriptableSingleton<CountriesGroupsSettings> {
public:
    using CountriesGroupsMap = std::map<std::string, CountryGroup>;

    CountriesGroupsSettings() = default;

    const CountriesGroupsMap& CountriesGroups() const { return countriesGroups_; }
    // Replaces the whole map: groups absent from the new value are gone, and references to single
    // groups taken earlier through CountriesGroups() no longer hold.
    void SetCountriesGroups(CountriesGroupsMap value) { countriesGroups_ = std::move(value); }

    MODULES_PROPERTY_FIELDS(CountriesGroupsSettings,
                            MODULES_PROPERTY_FIELD(CountriesGroupsSettings, CountriesGroupsMap, CountriesGroups))

private:
    CountriesGroupsMap countriesGroups_;
};

MODULES_TYPE(CountriesGroupsSettings, "Modules.Analytics.CountriesGroupsSettings")

}  // namespace Modules::Analytics
