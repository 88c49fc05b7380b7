/*
 * Connects the game to an advertising manager that Initialize looks up and subscribes to. A
 * rewarded request goes out with its own callback inside a lambda, and the manager's result comes
 * back through that lambda as yes or no. Show and hide notices take a separate path: they are
 * relayed as static events, and successful video shows are also reported to analytics. The
 * subscriptions hold a plain pointer to this component, so they must be removed before it dies.
 */
#include "game/services/ApplovinAdsManager.h"

#include "game/state/MyDebug.h"

#include <mutex>

#include "core/startup/Services.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "game/services/AnalyticsManager.h"

namespace Zv {

namespace {

std::mutex& ResolverLock() {
    static std::mutex lock;
    return lock;
}

ApplovinAdsManager::Resolver& ResolverSlot() {
    static ApplovinAdsManager::Resolver resolver;
    return resolver;
}

}  // namespace

void ApplovinAdsManager::SetAdvertisingManagerResolver(Resolver resolver) {
    std::lock_guard lock(ResolverLock());
    ResolverSlot() = std::move(resolver);
}

ApplovinAdsManager::ApplovinAdsManager() { loom::DontDestroyOnLoad(&Owner()); }

ApplovinAdsManager::~ApplovinAdsManager() { Unsubscribe(); }

void ApplovinAdsManager::OnDestroy() {
    Unsubscribe();
    ZvSingleton<ApplovinAdsManager>::OnDestroy();
}

void ApplovinAdsManager::Unsubscribe() {
    // Runs from both OnDestroy and the destructor; whichever comes second finds the pointer empty
    // and does nothing.
    if (!_advertisingManager) return;
    _advertisingManager->OnAdShow().Remove({this, &ApplovinAdsManager::AdvertisingManager_OnAdShow});
    _advertisingManager->OnAdHide().Remove({this, &ApplovinAdsManager::AdvertisingManager_OnAdHide});
    _advertisingManager.reset();
}

void ApplovinAdsManager::LogLine(const std::string& text) {
    if (kShowDebugInfo) MyDebug::LogWhite("[ADS] " + text);
}

void ApplovinAdsManager::Initialize() {
    LogLine("Initialize");
    // A repeated call must not subscribe twice, or each notice would be relayed twice. After a
    // failed lookup the pointer is still empty, so a later call tries again.
    if (_advertisingManager) return;
    Resolver resolver;
    {
        std::lock_guard lock(ResolverLock());
        // Copied so that the resolver runs outside the lock and may itself set a new resolver
        // without deadlocking.
        resolver = ResolverSlot();
    }
    std::shared_ptr<IAdvertisingManager> manager =
        resolver ? resolver() : Modules::General::Services::GetService<IAdvertisingManager>();
    if (!manager) {
        loom::Log::Error("[AdsManager] AdvertisingManager is NULL");
        return;
    }
    _advertisingManager = std::move(manager);
    _advertisingManager->OnAdShow().Add({this, &ApplovinAdsManager::AdvertisingManager_OnAdShow});
    _advertisingManager->OnAdHide().Add({this, &ApplovinAdsManager::AdvertisingManager_OnAdHide});
}

bool ApplovinAdsManager::IsRewardedAdAvailable() {
    if (!_advertisingManager) return false;
    return _advertisingManager->IsAdModuleByPlacementAvailable(AdModule::RewardedVideo, kPlacement, nullptr);
}

bool ApplovinAdsManager::ShowRewardedVideo(RewardCallback rewardCallback) {
    if (!IsRewardedAdAvailable()) {
        if (rewardCallback) rewardCallback(false);
        return false;
    }
    // This request's own answer: given once, to this caller only.
    auto answered = std::make_shared<bool>(false);
    // The result may arrive after this component is destroyed. The handle then skips the counter,
    // but the caller still gets its answer.
    auto self = loom::Handle<ApplovinAdsManager>(this);
    // Counted before the call because the manager may answer within it: the count then goes 0, 1,
    // 0 and never below zero.
    ++pending_;
    _advertisingManager->TryShowAdByModule(
        AdModule::RewardedVideo, kPlacement,
        [self, answered, callback = std::move(rewardCallback)](AdActionResultType result) mutable {
            // The flag is shared by all copies of this lambda, so a second result changes neither
            // the counter nor the caller, whichever copy receives it.
            if (*answered) return;
            *answered = true;
            LogLine("RewardedVideo viewed with result: " + Modules::General::Abstraction::ToString(result));
            if (ApplovinAdsManager* facade = self.Get()) --facade->pending_;
            // Moved to a local first, so whatever the callback captured is released once it has
            // been called, even if the manager keeps the lambda longer.
            RewardCallback call = std::move(callback);
            callback = nullptr;
            if (call) call(result == AdActionResultType::Success);
        });
    // True means only that the request was handed over; whether the reward was earned comes
    // through the callback.
    return true;
}

void ApplovinAdsManager::AdvertisingManager_OnAdShow(AdModule module, AdActionResultType result) {
    LogLine("AdvertisingManager_OnAdShow module: " + Modules::General::Abstraction::ToString(module) +
            ", result: " + Modules::General::Abstraction::ToString(result));
    if (module == AdModule::Banner) {
        OnBannerLoaded.Invoke();
        return;
    }
    // A video that failed to show raises no start event and is not reported as watched.
    if (result != AdActionResultType::Success) return;
    if (module == AdModule::RewardedVideo) {
        OnAdVideoStarted.Invoke();
        AnalyticsManagerSingleton::AnalyticsManager::LogRewardedVideoADWatched();
    } else if (module == AdModule::Interstitial) {
        OnAdVideoStarted.Invoke();
        AnalyticsManagerSingleton::AnalyticsManager::LogInterVideoADWatched("");
    }
}

void ApplovinAdsManager::AdvertisingManager_OnAdHide(AdModule module, AdActionResultType result) {
    LogLine("AdvertisingManager_OnAdHide module: " + Modules::General::Abstraction::ToString(module) +
            ", result: " + Modules::General::Abstraction::ToString(result));
    if (module == AdModule::RewardedVideo || module == AdModule::Interstitial) OnAdVideoFinished.Invoke();
    else if (module == AdModule::Banner) OnBannerCollapsed.Invoke();
}

}  // namespace Zv
