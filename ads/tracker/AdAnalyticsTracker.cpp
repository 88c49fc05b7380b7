/*
 * Turns ad notices into CommonEvents calls, adding the service name, the word for the kind and,
 * where the event takes one, the attempt counter. Requests, responses, availability checks and
 * shows read the same counter, and among the senders only SendAdShow moves it on, so what is sent
 * before a show carries that show's number. For the first rewarded video, request, response and
 * show each carry 1, and a request after that show carries 2.
 */
#include "ads/tracker/AdAnalyticsTracker.h"

#include <cmath>

#include "analytics/events/CommonEvents.h"
#include "core/contracts/advertising/IAdvertisingManagerSettings.h"
#include "core/startup/Services.h"
#include "engine/os/Log.h"

namespace Modules::Advertising {

using Analytics::CommonEvents;
using General::Abstraction::ToString;

AdAnalyticsTracker::AdAnalyticsTracker(MarketingFlag marketingFlag) : marketingFlag_(std::move(marketingFlag)) {
    if (!marketingFlag_)
        marketingFlag_ = [] {
            // Looked up at each call and not once, so settings registered after this tracker was
            // built still count; without settings the answer is false.
            auto settings = General::Services::GetService<General::Abstraction::IAdvertisingManagerSettings>();
            return settings && settings->ShouldSendMarketingOptimizationEvents();
        };
}

std::optional<std::string> AdAnalyticsTracker::KindWord(AdModule module) {
    switch (module) {
        case AdModule::None: return "None";
        case AdModule::Banner: return "banner";
        case AdModule::Interstitial: return "interstitial";
        case AdModule::RewardedVideo: return "video";
    }
    // Reached only by a value outside the four enumerators; the senders then report an empty word.
    return std::nullopt;
}

std::int32_t AdAnalyticsTracker::GetAdCounterByModule(AdModule module) const {
    if (module == AdModule::RewardedVideo) return WatchedRewardVideoCounter();
    if (module == AdModule::Interstitial) return WatchedInterstitialCounter();
    // Banner and None have no counter, so their events that carry one say 0.
    return 0;
}

// Kinds without a counter match neither branch, so a banner show moves nothing.
void AdAnalyticsTracker::UpdateAdCounterByModule(AdModule module) {
    if (module == AdModule::RewardedVideo) ++watchedRewardVideoCounter_;
    else if (module == AdModule::Interstitial) ++watchedInterstitialCounter_;
}

void AdAnalyticsTracker::SendAdRequested(IAdvertisingService& service, AdModule module,
                                         const std::string& adIdentifier) {
    if (module == AdModule::Banner) return;
    CommonEvents::SendAdRequest(service.ServiceName(), KindWord(module).value_or(""), adIdentifier,
                                GetAdCounterByModule(module));
}

void AdAnalyticsTracker::SendAdRespond(IAdvertisingService& service, AdModule module, std::int32_t delay,
                                       AdActionResultType result, const std::string& errorDescription,
                                       const std::string& adIdentifier) {
    if (module == AdModule::Banner) return;
    CommonEvents::SendAdRespond(service.ServiceName(), KindWord(module).value_or(""), delay, ToString(result),
                                errorDescription, adIdentifier, GetAdCounterByModule(module));
}

// The kind is not used, so impressions of banners are reported like the others.
void AdAnalyticsTracker::SendImpressionDataReceive(IAdvertisingService& service, AdModule,
                                                   const std::string& impressionJsonData,
                                                   const std::string& adIdentifier, float revenue) {
    // NaN or infinite revenue drops the whole event, not just the amount; zero and negative
    // amounts still pass.
    if (!std::isfinite(revenue)) {
        loom::Log::Warning("[AdAnalyticsTracker] impression of " + service.ServiceName() + " " + adIdentifier +
                           " dropped: revenue is not a finite number");
        return;
    }
    CommonEvents::SendImpressionData(service.ServiceName(), impressionJsonData, adIdentifier, revenue);
}

void AdAnalyticsTracker::SendAdShow(IAdvertisingService& service, AdModule module, AdActionResultType result,
                                    std::int32_t delay, const std::string& errorDescription,
                                    const std::string& adIdentifier, const std::string& placement) {
    CommonEvents::SendAdShow(service.ServiceName(), KindWord(module).value_or(""), ToString(result), delay,
                             errorDescription, adIdentifier, placement, GetAdCounterByModule(module));
    // The flag is asked at each show, so a changed setting applies from the next show on.
    if (marketingFlag_ && marketingFlag_()) CommonEvents::SendAdShowOptimizationEvent(module);
    // The step comes after the event and whatever the result, so a failed show uses up a number
    // too: with the counter at 3, this event says 3 and the next request says 4.
    UpdateAdCounterByModule(module);
}

void AdAnalyticsTracker::SendAdClick(IAdvertisingService& service, AdModule module, const std::string& adIdentifier,
                                     const std::string& placement) {
    // Sent without a counter: once the show is reported, the counter already holds the next
    // attempt's number.
    CommonEvents::SendAdClick(service.ServiceName(), KindWord(module).value_or(""), adIdentifier, placement);
}

void AdAnalyticsTracker::SendAdExpire(IAdvertisingService& service, AdModule module, std::int32_t delay,
                                      const std::string& adIdentifier) {
    if (module == AdModule::Banner) return;
    CommonEvents::SendAdExpire(service.ServiceName(), KindWord(module).value_or(""), delay, adIdentifier);
}

void AdAnalyticsTracker::SendAdAvailabilityCheck(IAdvertisingService& service, AdModule module, bool available,
                                                 const std::string& placement, const std::string& errorDescription) {
    if (module == AdModule::Banner) return;
    // A check reads the counter without moving it, so repeated checks before one show carry the
    // same number.
    CommonEvents::SendAdAvailabilityCheck(service.ServiceName(), KindWord(module).value_or(""), available, placement,
                                          errorDescription, GetAdCounterByModule(module));
}

}  // namespace Modules::Advertising
