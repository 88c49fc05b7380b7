#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/contracts/advertising/AdActionResultType.h"
#include "core/contracts/advertising/AdModule.h"
#include "core/contracts/advertising/IAdvertisingService.h"

namespace Modules::Advertising {

using General::Abstraction::AdActionResultType;
using General::Abstraction::AdModule;
using General::Abstraction::IAdvertisingService;

// Turns the ad notices and blocked checks into the standard ad events. Banners report only show, click
// and impression. Keeps one attempt counter per full-screen kind for the run, both starting at 1.
class AdAnalyticsTracker {
public:
    // Whether shows also count for the marketing events; default: the registered advertising settings.
    using MarketingFlag = std::function<bool()>;

    explicit AdAnalyticsTracker(MarketingFlag marketingFlag = nullptr);

    // "banner", "interstitial", "video", "None"; nothing for a kind outside the list.
    static std::optional<std::string> KindWord(AdModule module);

    void SendAdRequested(IAdvertisingService& service, AdModule module, const std::string& adIdentifier);
    void SendAdRespond(IAdvertisingService& service, AdModule module, std::int32_t delay, AdActionResultType result,
                       const std::string& errorDescription, const std::string& adIdentifier);
    void SendImpressionDataReceive(IAdvertisingService& service, AdModule module, const std::string& impressionJsonData,
                                   const std::string& adIdentifier, float revenue);
    void SendAdShow(IAdvertisingService& service, AdModule module, AdActionResultType result, std::int32_t delay,
                    const std::string& errorDescription, const std::string& adIdentifier, const std::string& placement);
    void SendAdClick(IAdvertisingService& service, AdModule module, const std::string& adIdentifier,
                     const std::string& placement);
    void SendAdExpire(IAdvertisingService& service, AdModule module, std::int32_t delay,
                      const std::string& adIdentifier);
    void SendAdAvailabilityCheck(IAdvertisingService& service, AdModule module, bool available,
                                 const std::string& placement, const std::string& errorDescription);

    std::int32_t WatchedInterstitialCounter() const { return watchedInterstitialCounter_.load(); }
    void SetWatchedInterstitialCounter(std::int32_t value) { watchedInterstitialCounter_ = value; }
    std::int32_t WatchedRewardVideoCounter() const { return watchedRewardVideoCounter_.load(); }
    void SetWatchedRewardVideoCounter(std::int32_t value) { watchedRewardVideoCounter_ = value; }

    // The counter of the kind (0 for kinds without one) and its step.
    std::int32_t GetAdCounterByModule(AdModule module) const;
    void UpdateAdCounterByModule(AdModule module);

private:
    MarketingFlag marketingFlag_;
    std::atomic<std::int32_t> watchedInterstitialCounter_{1};
    std::atomic<std::int32_t> watchedRewardVideoCounter_{1};
};

}  // namespace Modules::Advertising
