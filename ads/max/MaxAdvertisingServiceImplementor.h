#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/controllers/EventAdsImplementor.h"
#include "ads/max/IMaxSdk.h"
#include "ads/max/QbMaxSettings.h"
#include "core/contracts/advertising/IAdvertisingService.h"
#include "core/contracts/advertising/IEventAds.h"
#include "core/contracts/platform/IScheduler.h"
#include "core/system/Clock.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Max {

class MaxAdvertisingServiceImplementor;

// What the kind implementors work with: the SDK, the scheduler of the main-thread hop and the load
// retries, and the clock of the load and show delays.
struct MaxContext {
    std::shared_ptr<IMaxSdk> sdk;
    std::function<std::shared_ptr<General::Abstraction::IScheduler>()> scheduler;
    General::IClock* clock = nullptr;
};

// The load state one kind keeps: consecutive failures, when the last load was asked and answered, and
// whether a load is under way. Delays are whole milliseconds, halves rounded to the even neighbour.
class MaxUnitState {
public:
    explicit MaxUnitState(General::IClock& clock);

    int retryAttempt = 0;
    bool loading = false;
    bool available = false;

    void Requested();
    void Responded();
    // Seconds before the next try after a failure: 2^min(6, retryAttempt).
    float NextRetrySeconds() const;
    std::int32_t ResponseDelay() const;
    std::int32_t ShowDelay() const;

private:
    General::IClock& clock_;
    General::IClock::TimePoint requestDate_;
    General::IClock::TimePoint responseDate_;
};

// Every SDK callback of a kind is moved to the main thread before anything here changes; a callback
// that belongs to no load or show in progress (twice, out of order, another unit) is logged and dropped.
class MaxKindImplementor {
public:
    virtual ~MaxKindImplementor() = default;
    virtual const std::string& AdUnitId() const = 0;
    virtual void Load() = 0;
    // On the main thread.
    virtual void Handle(MaxAdCallback callback, const std::string& json) = 0;
};

class MaxBannerModuleImplementor final : public Advertising::BannerModuleImplementor,
                                         public MaxKindImplementor,
                                         public std::enable_shared_from_this<MaxBannerModuleImplementor> {
public:
    MaxBannerModuleImplementor(MaxAdvertisingServiceImplementor* service, const QbMaxSettings& settings,
                               MaxContext context);

    bool IsBannerAvailable() const override { return state_.available; }
    void SetIsBannerAvailable(bool value) override { state_.available = value; }
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override;
    void HandleAmazonLoading(const std::function<void()>& callback) { if (callback) callback(); }

    const std::string& AdUnitId() const override { return BannerId; }
    void Load() override;
    void Handle(MaxAdCallback callback, const std::string& json) override;

    int RetryAttempt() const { return state_.retryAttempt; }
    std::string BannerId;
    MaxBannerPosition BannerPosition;
    int BannerWidth;
    int BannerHeight;

private:
    MaxAdvertisingServiceImplementor* service_;
    MaxContext context_;
    bool enableAdaptiveBanners_;
    bool forceBanners_;
    bool stopAutoRefreshOnExpand_;
    MaxUnitState state_;
};

class MaxInterstitialModuleImplementor final : public Advertising::InterstitialModuleImplementor,
                                               public MaxKindImplementor,
                                               public std::enable_shared_from_this<MaxInterstitialModuleImplementor> {
public:
    MaxInterstitialModuleImplementor(MaxAdvertisingServiceImplementor* service, const QbMaxSettings& settings,
                                     MaxContext context);

    bool IsInterstitialAvailable() const override { return state_.available; }
    void SetIsInterstitialAvailable(bool value) override { state_.available = value; }
    void ShowInterstitial(const std::string& placement) override;
    void HandleAmazonLoading(const std::function<void()>& callback) { if (callback) callback(); }

    const std::string& AdUnitId() const override { return InterstitialId; }
    void Load() override;
    void Handle(MaxAdCallback callback, const std::string& json) override;

    int RetryAttempt() const { return state_.retryAttempt; }
    std::string InterstitialId;

private:
    MaxAdvertisingServiceImplementor* service_;
    MaxContext context_;
    MaxUnitState state_;
    bool showing_ = false;
    bool displayed_ = false;
};

class MaxRewardedAdModuleImplementor final : public Advertising::RewardedVideoModuleImplementor,
                                             public MaxKindImplementor,
                                             public std::enable_shared_from_this<MaxRewardedAdModuleImplementor> {
public:
    MaxRewardedAdModuleImplementor(MaxAdvertisingServiceImplementor* service, const QbMaxSettings& settings,
                                   MaxContext context);

    bool IsVideoAvailable() const override { return state_.available; }
    void SetIsVideoAvailable(bool value) override { state_.available = value; }
    void ShowVideo(const std::string& placement) override;
    // A show that never reports its close pays once the reward has arrived.
    Advertising::AdActionResultType GuardResult() const override;
    void HandleAmazonLoading(const std::function<void()>& callback) { if (callback) callback(); }

    const std::string& AdUnitId() const override { return RewardedId; }
    void Load() override;
    void Handle(MaxAdCallback callback, const std::string& json) override;

    int RetryAttempt() const { return state_.retryAttempt; }
    bool IsWatched() const { return isWatched; }
    std::string RewardedId;

private:
    void EndShow(const char* why);

    MaxAdvertisingServiceImplementor* service_;
    MaxContext context_;
    MaxUnitState state_;
    bool isWatched = false;
    bool showing_ = false;
    bool displayed_ = false;
};

// The mediation ad network ("max"): one kind implementor per kind that is enabled and has an ad unit,
// loads when started, retries failed loads, and turns the SDK's callbacks into the kind notices. The
// SDK itself is configured and started by the consent service.
class MaxAdvertisingServiceImplementor : public General::Abstraction::IAdvertisingService {
public:
    static constexpr const char* kServiceName = "max";

    // With the settings asset (none when it cannot be loaded) and the SDK of QbMaxManager.
    MaxAdvertisingServiceImplementor();
    MaxAdvertisingServiceImplementor(std::optional<QbMaxSettings> settings, MaxContext context);
    ~MaxAdvertisingServiceImplementor() override;
    MaxAdvertisingServiceImplementor(const MaxAdvertisingServiceImplementor&) = delete;
    MaxAdvertisingServiceImplementor& operator=(const MaxAdvertisingServiceImplementor&) = delete;

    bool IsSupportedByCurrentPlatform() const override { return true; }
    std::string ServiceName() const override { return kServiceName; }
    std::vector<std::shared_ptr<Advertising::IEventAds>> SupportedAdsModules() const override { return supported_; }

    ServiceInitializedEvent& OnServiceInitialized() override { return onServiceInitialized_; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool isConsentAvailable) override;
    void Initialize() override;

    const std::shared_ptr<MaxBannerModuleImplementor>& Banner() const { return banner_; }
    const std::shared_ptr<MaxInterstitialModuleImplementor>& Interstitial() const { return interstitial_; }
    const std::shared_ptr<MaxRewardedAdModuleImplementor>& Rewarded() const { return rewarded_; }
    const std::shared_ptr<IMaxSdk>& Sdk() const { return context_.sdk; }

private:
    void Subscribe();

    std::optional<QbMaxSettings> settings_;
    MaxContext context_;
    std::shared_ptr<MaxBannerModuleImplementor> banner_;
    std::shared_ptr<MaxInterstitialModuleImplementor> interstitial_;
    std::shared_ptr<MaxRewardedAdModuleImplementor> rewarded_;
    std::vector<std::shared_ptr<Advertising::IEventAds>> supported_;
    ServiceInitializedEvent onServiceInitialized_;
    IMaxSdk::AdEvent::Handler sdkHandler_;
};

MODULES_TYPE(MaxAdvertisingServiceImplementor, "Modules.Max.MaxAdvertisingServiceImplementor",
             .Bases<General::Abstraction::IAdvertisingService>())

}  // namespace Modules::Max
