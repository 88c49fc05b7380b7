#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/revenue/AdRevenueAbTestData.h"

namespace Modules::Analytics {

// Adds up the revenue of every ad impression and reports, once, the highest revenue threshold of the
// player's country group at or below the total. The player's group is the first, in name order, whose
// codes hold the player's country (compared without regard to case); it is stored the first time it is
// found and kept from then on. The work runs on the main thread in the frame after the call. Revenue
// that is not a finite positive number changes nothing.
class AdRevenueTracker : public std::enable_shared_from_this<AdRevenueTracker> {
public:
    static constexpr const char* CountryGroupKey = "country_group";
    static constexpr const char* CountryCodeKey = "country_code";
    static constexpr const char* TotalAdRevenueKey = "total_ad_revenue";
    static constexpr const char* ReachedAdRevenueKey = "reached_ad_revenue";

    using ReachedCallback = std::function<void(const std::string& groupName, float threshold)>;

    // Reads the total and the last reached threshold from the store (0 when absent or not finite).
    explicit AdRevenueTracker(std::shared_ptr<AdRevenueAbTestData> testData);

    void AddRevenue(float revenue, const std::string& countryCode, ReachedCallback callback);
    // The player's thresholds, sorted ascending; looked up once per process.
    std::vector<float> GetRevenueValues(const std::string& countryCode);
    // The highest threshold at or below target in ascending `thresholds`, or none.
    static std::optional<float> GetLowerBound(const std::vector<float>& thresholds, float target);
    // Two ASCII letters.
    static bool IsCountryCode(const std::string& code);

    float TotalRevenue() const { return totalRevenue_; }
    float ReachedRevenue() const { return reachedRevenue_; }

private:
    void AddOnMainThread(float revenue, const std::string& countryCode, const ReachedCallback& callback);

    std::optional<AdRevenueAbTestData::CountriesGroupsMap> countriesGroups_;
    std::string countryGroup_;
    std::optional<std::vector<float>> revenueValues_;
    float totalRevenue_ = 0.0f;
    float reachedRevenue_ = 0.0f;
};

}  // namespace Modules::Analytics
