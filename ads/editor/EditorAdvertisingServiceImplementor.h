#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/controllers/EventAdsImplementor.h"
#include "ads/editor/AdvertisingEditorCanvas.h"
#include "ads/editor/AdvertisingEditorSettings.h"
#include "core/contracts/advertising/IAdvertisingService.h"
#include "core/contracts/advertising/IEventAds.h"
#include "core/contracts/platform/IScheduler.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Advertising {

class EditorAdvertisingServiceImplementor;

// A fake kind implementor's start.
class IAdsInitializer {
public:
    virtual ~IAdsInitializer() = default;
    virtual void Initialize() = 0;
};

// What the fake kinds share: the service's settings, the scheduler of their simulated loads, and the
// canvas's hide notices of their own kind (a hide, then a new load after reloadDelay).
template <class Base>
class AdvertisingEditorModuleImplementor : public Base, public IAdsInitializer {
public:
    using SchedulerSource = std::function<std::shared_ptr<General::Abstraction::IScheduler>()>;

    AdvertisingEditorModuleImplementor(EditorAdvertisingServiceImplementor* service,
                                       const AdvertisingEditorSettings& settings, SchedulerSource scheduler);
    ~AdvertisingEditorModuleImplementor() override;

    void Initialize() override;
    void DelayedAdRespondCall(std::int32_t seconds);
    void Invoke_OnAdRespond(std::int32_t delay, AdActionResultType responseResultType,
                            const std::string& errorDescription, const std::string& adIdentifier,
                            const std::string& networkName) override;
    void Invoke_OnAdShow(AdActionResultType responseResultType, std::int32_t delay,
                         const std::string& errorDescription, const std::string& adIdentifier) override;

protected:
    virtual const AdModuleSettings& ModuleSettings() const = 0;
    AdvertisingEditorCanvas::ShowCallback ShowCallback();

    const AdvertisingEditorSettings& settings_;
    bool available_ = false;

private:
    SchedulerSource scheduler_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    AdvertisingEditorCanvas::HideEvent::Handler hideHandler_;
};

class AdvertisingEditorBannerModuleImplementor final
    : public AdvertisingEditorModuleImplementor<BannerModuleImplementor> {
public:
    using AdvertisingEditorModuleImplementor::AdvertisingEditorModuleImplementor;
    bool IsBannerAvailable() const override { return available_; }
    void SetIsBannerAvailable(bool value) override { available_ = value; }
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override;

protected:
    const AdModuleSettings& ModuleSettings() const override { return settings_.EditorBannerSettings(); }
};

class AdvertisingEditorInterstitialModuleImplementor final
    : public AdvertisingEditorModuleImplementor<InterstitialModuleImplementor> {
public:
    using AdvertisingEditorModuleImplementor::AdvertisingEditorModuleImplementor;
    bool IsInterstitialAvailable() const override { return available_; }
    void SetIsInterstitialAvailable(bool value) override { available_ = value; }
    void ShowInterstitial(const std::string& placement) override;

protected:
    const AdModuleSettings& ModuleSettings() const override { return settings_.EditorInterstitialModuleSettings(); }
};

class AdvertisingEditorRewardedVideoModuleImplementor final
    : public AdvertisingEditorModuleImplementor<RewardedVideoModuleImplementor> {
public:
    using AdvertisingEditorModuleImplementor::AdvertisingEditorModuleImplementor;
    bool IsVideoAvailable() const override { return available_; }
    void SetIsVideoAvailable(bool value) override { available_ = value; }
    void ShowVideo(const std::string& placement) override;

protected:
    const AdModuleSettings& ModuleSettings() const override { return settings_.EditorRewardedVideoModuleSettings(); }
};

// The test ad network ("editor"): fakes ads without any SDK on a canvas of its own in the game window,
// answers loads after the settings' delays and lets the tester close a full-screen ad with the close
// button or a hot key. It runs only where it is switched on: by the settings asset's `enabledOnDesktop`
// or by the game's --test-ads option; elsewhere the advertising manager drops it.
class EditorAdvertisingServiceImplementor : public General::Abstraction::IAdvertisingService {
public:
    static constexpr const char* kServiceName = "editor";
    using SchedulerSource = std::function<std::shared_ptr<General::Abstraction::IScheduler>()>;

    explicit EditorAdvertisingServiceImplementor(AdvertisingEditorSettings settings, SchedulerSource scheduler = nullptr);

    // Switches the network on for this run whatever the settings say (--test-ads).
    static void SetEnabledOnThisPlatform(bool enabled);
    static bool IsEnabledOnThisPlatform();

    const AdvertisingEditorSettings& Settings() const { return settings_; }

    bool IsSupportedByCurrentPlatform() const override;
    std::string ServiceName() const override { return kServiceName; }
    std::vector<std::shared_ptr<IEventAds>> SupportedAdsModules() const override { return supported_; }

    ServiceInitializedEvent& OnServiceInitialized() override { return onServiceInitialized_; }
    bool IsAsyncInitializationEnabled() const override { return true; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    void Initialize() override;

private:
    AdvertisingEditorSettings settings_;
    std::vector<std::shared_ptr<IEventAds>> supported_;
    ServiceInitializedEvent onServiceInitialized_;
};

MODULES_TYPE(EditorAdvertisingServiceImplementor, "Modules.Advertising.EditorAdvertisingServiceImplementor",
             .Bases<General::Abstraction::IAdvertisingService>().NoPublicConstructor())

}  // namespace Modules::Advertising
