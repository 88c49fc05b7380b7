#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/controllers/EventAdsImplementor.h"
#include "ads/tracker/AdAnalyticsTracker.h"
#include "core/contracts/platform/IScheduler.h"
#include "core/startup/InitializationStatus.h"
#include "core/system/Clock.h"
#include "core/system/Event.h"

namespace Modules::Advertising {

using AdResultCallback = std::function<void(AdActionResultType)>;

// What the controllers need from around them: the main-thread queue, the clock of the show guard, the
// last load errors of the running manager and the wall clock of the cross-promotion counter.
struct AdControllerContext {
    std::function<std::shared_ptr<General::Abstraction::IScheduler>()> scheduler;
    General::IClock* clock = nullptr;
    // Seconds an accepted full-screen show may go without a notice before it is closed as a hide.
    float showGuardSeconds = 120.0f;
    std::function<std::string(AdModule)> lastAdRequestError;
    std::function<std::int64_t()> unixSeconds;
};

// One network service that serves the controller's kind, with the implementor used for it.
struct AdvertisingServiceInfo {
    std::shared_ptr<IAdvertisingService> advertisingService;
    std::shared_ptr<EventAdsImplementor> controlledElement;
    std::string unitId;
};

// The controller of one ad kind: collects the kind's implementors of the services that started with
// Success, picks the first ready one for a show, keeps the caller's callback and completes it exactly
// once, reports every step to the tracker and relays the notices. Every implementor notice is moved to
// the main thread before any state here changes.
class AdvertisingController : public std::enable_shared_from_this<AdvertisingController> {
public:
    using RespondEvent = General::Event<void(AdModule, std::int32_t, AdActionResultType, const std::string&,
                                             const std::string&, const std::string&)>;
    using RequestedEvent = General::Event<void(AdModule, const std::string&, const std::string&)>;
    using ShowEvent = General::Event<void(AdModule, AdActionResultType, std::int32_t, const std::string&,
                                          const std::string&, const std::string&)>;
    using HideEvent = General::Event<void(AdModule, AdActionResultType, const std::string&, const std::string&)>;
    using ClickEvent = General::Event<void(AdModule, const std::string&, const std::string&)>;

    AdvertisingController(AdModule module, AdControllerContext context);
    virtual ~AdvertisingController() = default;

    void Initialize(const std::vector<std::shared_ptr<IAdvertisingService>>& services,
                    std::shared_ptr<AdAnalyticsTracker> tracker);

    RespondEvent& OnAdRespond() { return onAdRespond_; }
    RequestedEvent& OnAdRequested() { return onAdRequested_; }
    ShowEvent& OnAdShow() { return onAdShow_; }
    HideEvent& OnAdHide() { return onAdHide_; }
    ClickEvent& OnAdClick() { return onAdClick_; }

    bool IsShowing() const { return isShowing_; }
    void SetIsShowing(bool value) { isShowing_ = value; }
    const std::string& AdvertisingPlacement() const { return advertisingPlacement_; }
    void SetAdvertisingPlacement(std::string value) { advertisingPlacement_ = std::move(value); }
    AdModule Module() const { return module_; }
    const std::vector<AdvertisingServiceInfo>& AdvertisingServiceInfos() const { return advertisingServiceInfos_; }

    // Sends the availability check of the given service (nothing without one).
    void SendAdAvailabilityCheck(const std::string& placement, bool available, const AdvertisingServiceInfo* info,
                                 const std::string& errorDescription);

protected:
    // Whether the implementor is of this controller's kind.
    virtual bool Serves(const std::shared_ptr<IEventAds>& element) const = 0;
    // Whether the implementor has an ad ready now.
    virtual bool IsReady(EventAdsImplementor& element, const std::string& placement) const = 0;

    // Walks the services in order; the found info is the ready one, else the last one asked.
    bool Scan(const std::string& placement, const AdvertisingServiceInfo** found) const;
    // Accepts a show: keeps the callback, marks the kind showing and starts the guard.
    void Accept(const AdvertisingServiceInfo& info, const std::string& placement, AdResultCallback callback);
    // Hands the pending callback its result once and forgets it.
    void Complete(AdActionResultType result);
    void StopGuard() { ++guardGeneration_; }
    void RestartGuard();

    virtual void HandleShow(IAdvertisingService* service, AdActionResultType result, std::int32_t delay,
                            const std::string& error, const std::string& adId);
    virtual void HandleHide(IAdvertisingService* service, AdActionResultType result, const std::string& error,
                            const std::string& adId);
    // Whether a notice of that service and unit belongs to the request in progress.
    bool IsCurrent(IAdvertisingService* service, const std::string& adId) const;
    static bool IsCrossPromoService(IAdvertisingService* service);

    AdModule module_;
    AdControllerContext context_;
    std::shared_ptr<AdAnalyticsTracker> analyticsTracker_;
    std::vector<AdvertisingServiceInfo> advertisingServiceInfos_;
    std::string advertisingPlacement_ = "EMPTY_PLACEMENT";
    AdResultCallback advertisingResultCallback_;
    bool isShowing_ = false;
    // The service of the request in progress, and whether its show was relayed.
    IAdvertisingService* showingService_ = nullptr;
    bool showRelayed_ = false;
    std::uint64_t guardGeneration_ = 0;

    RespondEvent onAdRespond_;
    RequestedEvent onAdRequested_;
    ShowEvent onAdShow_;
    HideEvent onAdHide_;
    ClickEvent onAdClick_;

private:
    void Post(std::function<void(AdvertisingController&)> work);
    void ServiceStarted(const std::shared_ptr<IAdvertisingService>& service, General::InitializationStatus status);
    void HandleRespond(IAdvertisingService* service, std::int32_t delay, AdActionResultType result,
                       const std::string& error, const std::string& adId, const std::string& networkName);
    void GuardFired(std::uint64_t generation);
    std::shared_ptr<EventAdsImplementor> FirstElementOf(const IAdvertisingService& service) const;

    std::shared_ptr<General::Abstraction::IScheduler> scheduler_;
};

// Interstitials and rewarded videos: one full-screen show at a time.
class FullScreenAdController : public AdvertisingController {
public:
    using AdvertisingController::AdvertisingController;

    // Shows at the placement, or answers NotAvailable at once.
    void ShowAd(const std::string& placement, AdResultCallback callback);
    // A full-screen ad cannot be closed from here: the kind goes idle and the callback gets Error.
    void HideAd(AdResultCallback callback);
    bool IsAdAvailable(const AdvertisingServiceInfo** found = nullptr) const;
    // The ready service, else the last one asked, else none.
    const AdvertisingServiceInfo* FindService() const;

protected:
    virtual void ShowOn(EventAdsImplementor& element, const std::string& placement) = 0;
};

class InterstitialController final : public FullScreenAdController {
public:
    explicit InterstitialController(AdControllerContext context)
        : FullScreenAdController(AdModule::Interstitial, std::move(context)) {}
    bool IsInterstitialAvailable(const AdvertisingServiceInfo** found = nullptr) const { return IsAdAvailable(found); }
    void ShowInterstitial(const std::string& placement, AdResultCallback callback) { ShowAd(placement, std::move(callback)); }

protected:
    bool Serves(const std::shared_ptr<IEventAds>& element) const override;
    bool IsReady(EventAdsImplementor& element, const std::string&) const override;
    void ShowOn(EventAdsImplementor& element, const std::string& placement) override;
};

class RewardedVideoController final : public FullScreenAdController {
public:
    explicit RewardedVideoController(AdControllerContext context)
        : FullScreenAdController(AdModule::RewardedVideo, std::move(context)) {}
    bool IsRewardedVideoAvailable(const AdvertisingServiceInfo** found = nullptr) const { return IsAdAvailable(found); }
    void ShowVideo(const std::string& placement, AdResultCallback callback) { ShowAd(placement, std::move(callback)); }

protected:
    bool Serves(const std::shared_ptr<IEventAds>& element) const override;
    bool IsReady(EventAdsImplementor& element, const std::string&) const override;
    void ShowOn(EventAdsImplementor& element, const std::string& placement) override;
};

// Banners: no hide notice; a request is answered by the network's show notice.
class BannerController final : public AdvertisingController {
public:
    explicit BannerController(AdControllerContext context)
        : AdvertisingController(AdModule::Banner, std::move(context)) {}

    bool IsBannerAvailable(const std::string& placement, const AdvertisingServiceInfo** found = nullptr) const;
    void ShowBanner(const std::string& placement, AdResultCallback callback);
    void ShowBanner(AdResultCallback callback);
    void HideBanner(AdResultCallback callback);

protected:
    bool Serves(const std::shared_ptr<IEventAds>& element) const override;
    bool IsReady(EventAdsImplementor& element, const std::string& placement) const override;
    void HandleShow(IAdvertisingService* service, AdActionResultType result, std::int32_t delay,
                    const std::string& error, const std::string& adId) override;

private:
    // The implementor of the banner on screen.
    std::shared_ptr<EventAdsImplementor> activeBanner_;
};

// Cross-promotion interstitials, with the daily counter kept in the plain preference store.
class CrossPromoController final : public AdvertisingController {
public:
    static constexpr const char* CountKey = "interstitialTimesShown";
    static constexpr const char* FirstShownKey = "interstitialFirstShown";

    explicit CrossPromoController(AdControllerContext context)
        : AdvertisingController(AdModule::Interstitial, std::move(context)) {}

    bool IsInterstitialAvailable(const std::string& placement, const AdvertisingServiceInfo** found = nullptr);
    void ShowInterstitial(const std::string& placement, AdResultCallback callback);
    // Resets the count when more than a day has passed since the first show counted.
    void UpdateInterstitialDailyData();

    static std::int32_t CountInterstitialShownPerDay();
    static void SetCountInterstitialShownPerDay(std::int32_t value);
    // Unix seconds of the first show counted today; -1 when none.
    static std::int64_t FirstInterstitialShownDataInSeconds();
    static void SetFirstInterstitialShownDataInSeconds(std::int64_t value);

protected:
    bool Serves(const std::shared_ptr<IEventAds>& element) const override;
    bool IsReady(EventAdsImplementor& element, const std::string&) const override;
    void HandleShow(IAdvertisingService* service, AdActionResultType result, std::int32_t delay,
                    const std::string& error, const std::string& adId) override;
};

}  // namespace Modules::Advertising
