#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/advertising/AdModule.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Advertising {

// The tunable values of the in-game advertising rules that the experiment manifest may set.
class IInGameAdvertisingAbTestData : public virtual General::Abstraction::IAdvertisingAbTestData,
                                     public virtual General::Abstraction::IAbTestData {
public:
    using AvailabilityEventInfo = std::map<General::Abstraction::AdModule, float>;

    virtual AvailabilityEventInfo AdvertisingAvailabilityEventInfo() const = 0;
    virtual void SetAdvertisingAvailabilityEventInfo(AvailabilityEventInfo value) = 0;
    // The player level must be greater than this for a banner.
    virtual std::int32_t MinLevelForBannerShowing() const = 0;
    virtual void SetMinLevelForBannerShowing(std::int32_t value) = 0;
    // The player level must be greater than this for an interstitial.
    virtual std::int32_t MinLevelForInterstitialShowing() const = 0;
    virtual void SetMinLevelForInterstitialShowing(std::int32_t value) = 0;
    // Seconds between two full-screen ads.
    virtual float DelayBetweenInterstitials() const = 0;
    virtual void SetDelayBetweenInterstitials(float value) = 0;
    // Seconds without touches before an inactivity interstitial.
    virtual float DelayBetweenInactivityInterstitials() const = 0;
    virtual void SetDelayBetweenInactivityInterstitials(float value) = 0;
    virtual bool IsNeedShowInactivityInterstitial() const = 0;
    virtual void SetIsNeedShowInactivityInterstitial(bool value) = 0;
    // Targeting keywords handed to the mediation network when not empty.
    virtual std::vector<std::string> MaxWaterfallKeywords() const = 0;
    virtual void SetMaxWaterfallKeywords(std::vector<std::string> value) = 0;
};

MODULES_INTERFACE(IInGameAdvertisingAbTestData, "Modules.Advertising.IInGameAdvertisingAbTestData",
                  .Bases<General::Abstraction::IAdvertisingAbTestData, General::Abstraction::IAbTestData>())

}  // namespace Modules::Advertising
