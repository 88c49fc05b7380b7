#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/controllers/AdControllers.h"
#include "ads/manager/AdsRewardedVideoPlacementsController.h"
#include "ads/placements/AdPlacements.h"
#include "ads/testdata/IInGameAdvertisingAbTestData.h"
#include "ads/testdata/InterstitialAbTestData.h"
#include "core/contracts/abtest/ICrossPromoAdvertisingAbTestData.h"
#include "core/contracts/advertising/IAdvertisingManager.h"
#include "core/contracts/advertising/IAdvertisingManagerSettings.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/startup/ServicesInitializer.h"
#include "core/system/Clock.h"

namespace Modules::Advertising {

// The one advertising service: starts the ad networks named by the advertising settings, keeps one
// controller per kind, the parameter and placement registries, the analytics tracker and a lock list per
// kind, and answers whether an ad of a kind may show at a placement, shows one with exactly one result,
// and hides one. It paces interstitials, tries one after a return from the background and after a
// period without touches, and keeps a banner on screen while banners are wanted and allowed. Requests
// come on the main thread; network notices are moved there by the controllers.
class AdvertisingManager : public General::ServicesInitializer,
                           public General::Abstraction::IAdvertisingManager,
                           public General::IInitializableService,
                           public std::enable_shared_from_this<AdvertisingManager> {
public:
    using Service = std::shared_ptr<General::Abstraction::IAdvertisingService>;
    using AbTestData = std::shared_ptr<General::Abstraction::IAdvertisingAbTestData>;
    using Parameter = std::shared_ptr<AdAvailabilityParameter>;
    using Placement = std::shared_ptr<AdPlacementModel>;
    using ResultCallback = General::Abstraction::IAdvertisingManager::ResultCallback;
    using AvailabilityCallback = General::Abstraction::IAdvertisingManager::AvailabilityCallback;

    static constexpr const char* SoundReason = "AdvertisingManager";
    static constexpr float DefaultShowGuardSeconds = 120.0f;

    AdvertisingManager();
    ~AdvertisingManager() override;

    // The running manager (the one that initialised last), or none.
    static std::shared_ptr<AdvertisingManager> Instance();

    // Seams, set before Initialize: the clock of pacing and the show guard, the main-thread queue, the
    // offline test, the wall clock of the cross-promotion counter, the guard.
    void SetClock(General::IClock* clock) { clock_ = clock; }
    void SetMainThreadScheduler(std::shared_ptr<General::Abstraction::IScheduler> scheduler);
    void SetOfflineCheck(std::function<bool()> isOffline) { isOffline_ = std::move(isOffline); }
    void SetUnixSeconds(std::function<std::int64_t()> unixSeconds) { unixSeconds_ = std::move(unixSeconds); }
    void SetShowGuardSeconds(float seconds) { showGuardSeconds_ = seconds; }
    // False: the application's background notice is not subscribed (tests call the handler).
    void SetFollowApplicationState(bool follow) { followApplicationState_ = follow; }

    // IInitializableService
    void InitializeService(General::Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;

    // IAdvertisingManager
    AdResultEvent& OnAdRespond() override { return onAdRespond_; }
    AdResultEvent& OnAdShow() override { return onAdShow_; }
    AdResultEvent& OnAdHide() override { return onAdHide_; }
    AdClickEvent& OnAdClick() override { return onAdClick_; }
    General::IInitializationResultNotifier::InitializedEvent& OnInitialized() override {
        return ServicesInitializer::OnInitialized();
    }
    void Initialize(const std::vector<Service>& adServices,
                    const std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo>& advertisingInfo,
                    const std::vector<AbTestData>& abTestData, const std::vector<Parameter>& adAvailabilityParameters,
                    const std::vector<Placement>& advertisingPlacements) override;
    void TryShowAdByModule(AdModule module, const std::string& placement, ResultCallback callback) override;
    void TryHideAdByModule(AdModule module, ResultCallback callback) override;
    bool IsAdModuleByPlacementAvailable(AdModule module, const std::string& placement,
                                        AvailabilityCallback callback) override;
    std::shared_ptr<General::Abstraction::RewardedVideoPlacementSettings> GetPlacementSettings(
        const std::string& placement) override;
    void LockAd(AdModule module, const std::string& reason) override;
    void UnlockAd(AdModule module, const std::string& reason) override;
    Service GetServiceByType(const General::Type& type) override;
    bool IsFullScreenAdShowing() const override;
    void CreateInactivityTimer(std::function<bool()> checkCondition) override;

    // Kind availability: nothing full-screen on screen, no lock of the kind, an ad ready.
    bool IsInterstitialAvailable(const std::string& placement);
    bool IsRewardedVideoAvailable(const std::string& placement);
    bool IsBannerAvailable(const std::string& placement);
    bool IsCrossPromoInterstitialAvailable(const std::string& placement);
    // The cross-promotion placement is registered and available.
    bool IsCrossPromoAvailable();

    // Pacing: the delay since the last full-screen close has passed (no close yet: passed).
    bool IsInterstitialDelayEnded() const;
    std::int32_t InterstitialTimesShown() const { return interstitialTimesShown_; }
    // The inactivity timer's time, 0 without a timer.
    float InactivityTime() const;
    // The after-background handler: false (back in front) schedules one interstitial try.
    void OnApplicationEnteredBackground(bool isBackground);

    std::string LastAdRequestError(AdModule module) const;
    bool IsNeedShowBanner() const { return isNeedShowBanner_; }
    bool IsBannerShowing() const { return bannerController_ && bannerController_->IsShowing(); }

    AdPlacementsController& Placements() { return adPlacementsController_; }
    AdAvailabilityParametersLib& Parameters() { return availabilityParametersLib_; }
    AdAnalyticsTracker& Tracker() { return *analyticsTracker_; }
    RewardedVideoController& RewardedVideo() { return *rewardedVideoController_; }
    InterstitialController& Interstitial() { return *interstitialController_; }
    BannerController& Banner() { return *bannerController_; }
    CrossPromoController& CrossPromo() { return *crossPromoController_; }

    // Guarded readers of what Initialize was given.
    General::Abstraction::IAdvertisingNecessaryInfo& AdvertisingNecessaryInfo() const;
    IInGameAdvertisingAbTestData& InGameAdvertisingAbTestData() const;
    General::Abstraction::ICrossPromoAdvertisingAbTestData& CrossPromoAdvertisingAbTestData() const;

protected:
    void AvailableServices_OnCollectionChanged(const General::ServicesInitializer& sender,
                                               const General::CollectionChange& change) override;

private:
    void CreateControllers();
    void FillPreDefinedAvailabilityParameters();
    void FillPreDefinedPlacements();
    void FillRegistries(const std::vector<Parameter>& custom, const std::vector<Placement>& placements);
    void ShowAdByModule(AdModule module, const std::string& placement, ResultCallback callback);
    void UpdateBannerVisibility(const std::string& placement, ResultCallback callback);
    void GetAdShowError(AdModule module, const std::string& placement, const AvailabilityCallback& callback);
    void CheckAdShowByError(AdModule module, const std::string& placement, const std::string& error);
    bool IsOffline() const;
    bool IsLocked(AdModule module) const;
    void OnInactivityTick();

    void Controller_OnAdRespond(AdModule module, std::int32_t delay, AdActionResultType result,
                                const std::string& error, const std::string& adId, const std::string& networkName);
    void Controller_OnAdShow(AdModule module, AdActionResultType result, std::int32_t delay,
                             const std::string& error, const std::string& adId, const std::string& placement);
    void Controller_OnAdHide(AdModule module, AdActionResultType result, const std::string& error,
                             const std::string& adId);
    void Controller_OnAdClick(AdModule module, const std::string& adId, const std::string& placement);

    AdResultEvent onAdRespond_;
    AdResultEvent onAdShow_;
    AdResultEvent onAdHide_;
    AdClickEvent onAdClick_;

    AdAvailabilityParametersLib availabilityParametersLib_;
    AdPlacementsController adPlacementsController_;
    std::shared_ptr<AdAnalyticsTracker> analyticsTracker_;
    std::shared_ptr<InterstitialController> interstitialController_;
    std::shared_ptr<RewardedVideoController> rewardedVideoController_;
    std::shared_ptr<BannerController> bannerController_;
    std::shared_ptr<CrossPromoController> crossPromoController_;

    mutable std::mutex servicesMutex_;
    std::vector<Service> given_;
    std::map<const General::Type*, Service> availableAdvertisingServices_;

    bool isNeedShowBanner_ = false;
    std::map<AdModule, std::vector<std::string>> lockAdReasons_;
    std::map<AdModule, std::string> lastAdRequestErrors_;

    std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo> advertisingNecessaryInfo_;
    std::shared_ptr<IInGameAdvertisingAbTestData> inGameAdvertisingAbTestData_;
    std::shared_ptr<IInterstitialForGameStateAbTestData> interstitialForGameStateAbTestData_;
    std::shared_ptr<IInterstitialForPlacementsAbTestData> interstitialForPlacementsAbTestData_;
    std::shared_ptr<General::Abstraction::ICrossPromoAdvertisingAbTestData> crossPromoAdvertisingAbTestData_;
    std::unique_ptr<AdsRewardedVideoPlacementsController> adsRewardedVideoPlacementsController_;

    std::optional<General::IClock::TimePoint> lastInterstitialShowDateTime_;
    std::int32_t interstitialTimesShown_ = 0;

    General::IClock* clock_ = nullptr;
    std::shared_ptr<General::Abstraction::IScheduler> scheduler_;
    std::function<bool()> isOffline_;
    std::function<std::int64_t()> unixSeconds_;
    float showGuardSeconds_ = DefaultShowGuardSeconds;
    bool backgroundSubscribed_ = false;
    bool followApplicationState_ = true;
    General::Delegate<void(General::InitializationStatus)> startHandler_;
    bool startHandled_ = false;
};

MODULES_TYPE(AdvertisingManager, "Modules.Advertising.AdvertisingManager",
             .Bases<General::Abstraction::IAdvertisingManager, General::IInitializableService>()
             .Attribute(General::InitQueueServiceAttribute::Of<General::Abstraction::IAdvertisingManager>(4)))

}  // namespace Modules::Advertising
