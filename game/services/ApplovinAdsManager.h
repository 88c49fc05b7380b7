#pragma once

#include <functional>
#include <memory>

#include "core/contracts/advertising/IAdvertisingManager.h"
#include "core/system/Event.h"
#include "game/services/ZvSingleton.h"

namespace Zv {

// The game's way to the advertising layer: whether a rewarded video can be shown now, and showing one
// with exactly one yes/no answer (yes only when the reward was earned). It relays the manager's show
// and hide notices as four static events. While no advertising manager is registered, no video is
// available and every request hears "no" at once.
//
// Each request keeps its own callback until its result arrives, so a result reaches only the screen
// that asked; a refused request's callback is answered and never kept, and an answer is given once
// even if the manager reports a request twice.
class ApplovinAdsManager : public ZvSingleton<ApplovinAdsManager> {
public:
    using AdModule = Modules::General::Abstraction::AdModule;
    using AdActionResultType = Modules::General::Abstraction::AdActionResultType;
    using IAdvertisingManager = Modules::General::Abstraction::IAdvertisingManager;
    using RewardCallback = std::function<void(bool)>;
    using Resolver = std::function<std::shared_ptr<IAdvertisingManager>()>;

    static constexpr bool kShowDebugInfo = true;
    static constexpr const char* kPlacement = "Default";

    static inline Modules::General::Event<void()> OnAdVideoStarted;
    static inline Modules::General::Event<void()> OnAdVideoFinished;
    static inline Modules::General::Event<void()> OnBannerLoaded;
    static inline Modules::General::Event<void()> OnBannerCollapsed;

    // Replaces how Initialize finds the advertising manager (the global container's lookup when unset).
    static void SetAdvertisingManagerResolver(Resolver resolver);

    ApplovinAdsManager();
    ~ApplovinAdsManager() override;

    void Initialize();
    bool IsRewardedAdAvailable();
    bool ShowRewardedVideo(RewardCallback rewardCallback);

    bool HasAdvertisingManager() const { return static_cast<bool>(_advertisingManager); }
    // Requests accepted by the manager whose answer has not come yet.
    int PendingRequests() const { return pending_; }

    void AdvertisingManager_OnAdShow(AdModule module, AdActionResultType result);
    void AdvertisingManager_OnAdHide(AdModule module, AdActionResultType result);

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    static void LogLine(const std::string& text);

    std::shared_ptr<IAdvertisingManager> _advertisingManager;
    int pending_ = 0;
};

}  // namespace Zv
