/*
 * Adds up ad revenue across runs and reports when the total reaches a new threshold of the
 * player's country group. AddRevenue passes the work to the scheduler, and AddOnMainThread does
 * the rest: it stores the new total, gets the thresholds through GetRevenueValues, picks the
 * highest one reached with GetLowerBound, and calls back if it differs from the last one stored.
 * The totals, the country code and the group live in the player preferences, so a restart goes on
 * from the same point.
 */
#include "analytics/revenue/AdRevenueTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "core/state/CustomPlayerPrefs.h"
#include "engine/os/Log.h"

namespace Modules::Analytics {

using General::CustomDebug;
using General::CustomPlayerPrefs;

namespace {

// A non-finite stored total would make every later sum non-finite, and AddOnMainThread would then
// drop all revenue; so the stored value is put back to 0.
float StoredFloat(const char* key) {
    const float value = CustomPlayerPrefs::GetFloat(key, 0.0f);
    if (std::isfinite(value)) return value;
    loom::Log::Error(std::string("Ad Revenue Tracker: stored ") + key + " is not a number; starting from 0");
    CustomPlayerPrefs::SetFloat(key, 0.0f);
    return 0.0f;
}

// Ignores letter case. The casts are needed because tolower is undefined for negative char values.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The tolerance is relative: near 10 it is about 0.00001, so 10 and 10.000005 count as equal. The
// tiny floor is for zero, where the relative part is 0 and a strict comparison would find 0
// unequal to 0.
bool ApproximatelyEqual(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

std::string Text(float value) {
    std::string text = std::to_string(value);
    return text;
}

}  // namespace

// Without test data there are no thresholds, yet the total is still counted and stored.
AdRevenueTracker::AdRevenueTracker(std::shared_ptr<AdRevenueAbTestData> testData)
    : totalRevenue_(StoredFloat(TotalAdRevenueKey)), reachedRevenue_(StoredFloat(ReachedAdRevenueKey)) {
    if (testData) countriesGroups_ = testData->CountriesGroups();
}

bool AdRevenueTracker::IsCountryCode(const std::string& code) {
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

void AdRevenueTracker::AddRevenue(float revenue, const std::string& countryCode, ReachedCallback callback) {
    // The queued action holds only a weak pointer, so it doesn't keep the tracker alive and does
    // nothing once the tracker is gone. This needs a tracker owned by a shared_ptr; otherwise the
    // weak pointer is empty and the revenue is not added.
    std::weak_ptr<AdRevenueTracker> weak = weak_from_this();
    General::Scheduler::Instance()->CallMethodFromMainThread(
        this, General::Action([weak, revenue, countryCode, callback = std::move(callback)] {
            if (auto self = weak.lock()) self->AddOnMainThread(revenue, countryCode, callback);
        }));
}

void AdRevenueTracker::AddOnMainThread(float revenue, const std::string& countryCode, const ReachedCallback& callback) {
    if (!std::isfinite(revenue)) {
        loom::Log::Error("Ad Revenue Tracker: revenue that is not a finite number dropped");
        return;
    }
    if (revenue <= 0.0f) return;
    const float total = totalRevenue_ + revenue;
    // The sum is tested before it is assigned, so an overflow leaves the former total in place.
    if (!std::isfinite(total)) {
        loom::Log::Error("Ad Revenue Tracker: total revenue would overflow; dropped");
        return;
    }
    totalRevenue_ = total;
    CustomPlayerPrefs::SetFloat(TotalAdRevenueKey, totalRevenue_);
    CustomDebug::Log("Ad Revenue Tracker: total revenue " + Text(totalRevenue_));

    // Worked out once per tracker, even when the result is empty; the country codes of later calls
    // are not looked at.
    if (!revenueValues_) revenueValues_ = GetRevenueValues(countryCode);
    const auto reached = GetLowerBound(*revenueValues_, totalRevenue_);
    if (!reached) {
        CustomDebug::Log("Ad Revenue Tracker: NO reached revenue out of " + std::to_string(revenueValues_->size()) +
                         " values");
        return;
    }
    CustomDebug::Log("Ad Revenue Tracker: reached revenue " + Text(*reached));
    // With thresholds 1, 5 and 10 and 5 already reached, a total of 7 gives 5 again and stops
    // here. A jump from 0 to 12 reports 10 alone, not 1 and 5.
    if (ApproximatelyEqual(*reached, reachedRevenue_)) return;
    reachedRevenue_ = *reached;
    CustomPlayerPrefs::SetFloat(ReachedAdRevenueKey, reachedRevenue_);
    if (callback) callback(countryGroup_, *reached);
}

std::vector<float> AdRevenueTracker::GetRevenueValues(const std::string& countryCode) {
    if (!countriesGroups_ || countriesGroups_->empty()) return {};
    // A group already chosen wins, then a stored country code, and only then the code passed in.
    if (countryGroup_.empty()) countryGroup_ = CustomPlayerPrefs::GetString(CountryGroupKey);
    if (countryGroup_.empty()) {
        std::string code = CustomPlayerPrefs::GetString(CountryCodeKey);
        if (code.empty()) {
            if (IsCountryCode(countryCode)) {
                code = countryCode;
                CustomPlayerPrefs::SetString(CountryCodeKey, code);
            } else if (!countryCode.empty()) {
                loom::Log::Warning("Ad Revenue Tracker: country code '" + countryCode.substr(0, 16) +
                                   "' is not two letters; ignored");
            }
        }
        // The map is walked in name order, so a code listed in two groups goes to the group whose
        // name sorts first.
        for (const auto& [name, group] : *countriesGroups_) {
            const auto& codes = group.CountryCode();
            if (!code.empty() && std::any_of(codes.begin(), codes.end(), [&](const std::string& c) { return SameText(c, code); })) {
                countryGroup_ = name;
                CustomPlayerPrefs::SetString(CountryGroupKey, name);
                break;
            }
        }
        if (countryGroup_.empty()) return {};
    }
    auto it = countriesGroups_->find(countryGroup_);
    if (it == countriesGroups_->end()) return {};
    std::vector<float> values = it->second.RevenueValue();
    // GetLowerBound needs ascending values; the copy is sorted and the group's own list stays as
    // it is.
    std::sort(values.begin(), values.end());
    return values;
}

// Gives the largest threshold not above the target. For 1, 5, 10: a target of 0.5 gives none, 5
// gives 5 because the comparison is strict, and 12 gives 10.
std::optional<float> AdRevenueTracker::GetLowerBound(const std::vector<float>& thresholds, float target) {
    if (thresholds.empty()) return std::nullopt;
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        if (thresholds[i] > target) {
            if (i == 0) return std::nullopt;
            return thresholds[i - 1];
        }
    }
    return thresholds.back();
}

}  // namespace Modules::Analytics
