#pragma once

#include <map>
#include <string>

#include "analytics/revenue/CountryGroup.h"
#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/abtest/IAbTestData.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Analytics {

// The ad-revenue milestone test data: country groups by name. The game starts it from the
// CountriesGroupsSettings asset; the experiment manifest may replace the groups ("CountriesGroups").
class AdRevenueAbTestData : public virtual General::Abstraction::IAbTestData {
public:
    using CountriesGroupsMap = std::map<std::string, CountryGroup>;

    AdRevenueAbTestData() = default;
    explicit AdRevenueAbTestData(CountriesGroupsMap countriesGroups) : _countriesGroups(std::move(countriesGroups)) {}

    const CountriesGroupsMap& CountriesGroups() const { return _countriesGroups; }

    friend const General::FieldList<AdRevenueAbTestData>& ModulesFieldsOf(General::TypeTag<AdRevenueAbTestData>) {
        static const General::FieldList<AdRevenueAbTestData> fields{
            General::MakeField<AdRevenueAbTestData>("CountriesGroups", &AdRevenueAbTestData::_countriesGroups)};
        return fields;
    }

private:
    CountriesGroupsMap _countriesGroups;
};

MODULES_TYPE(AdRevenueAbTestData, "Modules.Analytics.AdRevenueAbTestData",
             .Bases<General::Abstraction::IAbTestData>().Attribute(
                 General::Abstraction::AbTestDataFieldsOf<AdRevenueAbTestData>()))

}  // namespace Modules::Analytics
