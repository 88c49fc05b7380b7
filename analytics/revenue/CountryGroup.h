#pragma once

#include <string>
#include <vector>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Analytics {

// One named group of countries with its cumulative ad-revenue thresholds.
class CountryGroup {
public:
    CountryGroup() = default;
    CountryGroup(std::vector<std::string> countryCode, std::vector<float> revenueValue)
        : countryCode_(std::move(countryCode)), revenueValue_(std::move(revenueValue)) {}

    // Country codes of the group, compared without regard to case.
    const std::vector<std::string>& CountryCode() const { return countryCode_; }
    void SetCountryCode(std::vector<std::string> value) { countryCode_ = std::move(value); }
    // Revenue thresholds, in any order.
    const std::vector<float>& RevenueValue() const { return revenueValue_; }
    void SetRevenueValue(std::vector<float> value) { revenueValue_ = std::move(value); }

    bool operator==(const CountryGroup&) const = default;

    MODULES_PROPERTY_FIELDS(CountryGroup, MODULES_PROPERTY_FIELD(CountryGroup, std::vector<std::string>, CountryCode),
                            MODULES_PROPERTY_FIELD(CountryGroup, std::vector<float>, RevenueValue))

private:
    std::vector<std::string> countryCode_;
    std::vector<float> revenueValue_;
};

MODULES_TYPE(CountryGroup, "Modules.Analytics.CountryGroup")

}  // namespace Modules::Analytics
