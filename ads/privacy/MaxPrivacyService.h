#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/max/IMaxSdk.h"
#include "ads/max/QbMaxSettings.h"
#include "ads/privacy/ConsentReceivers.h"
#include "core/contracts/platform/IScheduler.h"
#include "core/contracts/privacy/IPrivacyManager.h"
#include "core/contracts/privacy/IPrivacyPopupContentTexts.h"
#include "core/contracts/privacy/IPrivacyWindow.h"
#include "core/contracts/platform/IAdvertisingIdentifier.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/Clock.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Max {

class MaxPrivacyWindow;

enum class PrivacyPluginResponse : std::int32_t { None = 0, AppInitializationAvailable = 1 };

// The consent service of the start-up queue: configures and starts the mediation SDK, learns the
// player's consent geography, shows the SDK's consent dialog to a player under the GDPR on the first
// run, and hands the consent to the analytics back-ends named in QbMaxSettings.ConsentApiClasses. It
// completes when that flow has ended; the settings screen may open the dialog again.
//
// Every SDK notice moves to the main thread before anything here changes. An SDK that does not report
// its initialisation within 10 s ends the flow as one without a dialog, with the vendors' own consent
// (false without an answer). The engine's usage analytics is on only after every receiver was granted
// consent.
class MaxPrivacyService final : public General::Abstraction::IPrivacyManager, public General::IInitializableService {
public:
    static constexpr const char* kFirstCmpPopupShownKey = "[max] isFirstCmpPopupShown";
    static constexpr std::chrono::seconds kSdkInitializationLimit{10};
    using InitCallback = std::function<void(PrivacyPluginResponse)>;

    struct Context {
        std::shared_ptr<IMaxSdk> sdk;  // QbMaxManager's when empty
        std::function<std::shared_ptr<General::Abstraction::IScheduler>()> scheduler;
        General::IClock* clock = nullptr;
        std::optional<ConsentReceivers> receivers;  // the shipped ones when empty
        std::optional<QbMaxSettings> settings;      // the asset when empty
    };

    MaxPrivacyService();
    explicit MaxPrivacyService(Context context);
    ~MaxPrivacyService() override;
    MaxPrivacyService(const MaxPrivacyService&) = delete;
    MaxPrivacyService& operator=(const MaxPrivacyService&) = delete;

    void InitializeService(General::Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
    void Initialize(InitCallback callback);

    // The SDK's consent geography of the player; Unknown until it reported its configuration.
    ConsentFlowUserGeography UserGeography() const;
    // The settings screen's privacy button: shown only under the GDPR; it opens the dialog again. The
    // service offers both as IPrivacyWindow in the container it starts in (Window()).
    bool IsCmpAvailableForUser() const;
    void ShowCmpWindowFromSettings();
    std::shared_ptr<MaxPrivacyWindow> Window() const;
    bool NeedToShowCMPWindowOnStart() const;
    void LogVendorConsentStatus(int vendorId) const;
    // Hands consent to the receivers; true when every receiver reached was granted it.
    bool SetUserConsent(bool overrideConsent);

    static bool IsFirstCmpPopupShown();
    // Switches the engine's usage analytics off until the consent flow has ended.
    static void DisableEngineAnalyticsOnLoad();

private:
    struct Flow;
    std::shared_ptr<Flow> flow_;
};

// The consent service's window as the settings screen reaches it; answers no once the service is gone.
class MaxPrivacyWindow final : public General::Abstraction::IPrivacyWindow {
public:
    MaxPrivacyWindow(std::function<bool()> available, std::function<void()> show)
        : available_(std::move(available)), show_(std::move(show)) {}
    bool IsCmpAvailableForUser() const override { return available_(); }
    void ShowCmpWindowFromSettings() override { show_(); }

private:
    std::function<bool()> available_;
    std::function<void()> show_;
};

MODULES_TYPE(MaxPrivacyWindow, "Modules.Max.MaxPrivacyWindow",
             .Bases<General::Abstraction::IPrivacyWindow>().NoPublicConstructor())

MODULES_TYPE(MaxPrivacyService, "Modules.Max.MaxPrivacyService",
             .Bases<General::Abstraction::IPrivacyManager, General::IInitializableService>()
             .Attribute(General::InitQueueServiceAttribute::Of<General::Abstraction::IPrivacyManager,
                                                               General::Utilities::IAdvertisingIdentifier>(-150)))

}  // namespace Modules::Max
