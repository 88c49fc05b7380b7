#pragma once

#include <functional>
#include <memory>
#include <string>

#include "analytics/firebase/FirebaseModules.h"
#include "analytics/firebase/IFirebaseSdk.h"
#include "analytics/firebase/QbFirebaseSettings.h"
#include "core/system/Clock.h"
#include "core/system/Event.h"

namespace Modules::Firebase {

// The registry of the Firebase modules and the one way to them: the consent flag, the start of the
// modules in groups by priority (the initialization module first, alone), and the facade operations.
// Modules reach the SDK through Sdk(): the local stand-in unless another is set.
class FirebaseManager {
public:
    FirebaseManager() = delete;

    static constexpr const char* VendorId = "229";

    using Module = std::shared_ptr<IFirebaseModule>;
    using InitializeEvent = General::Event<void()>;
    using RemoteConfigEvent = General::Event<void(bool)>;

    static void SetUserConsent(bool isConsentAvailable);
    static std::string GetVendorId() { return VendorId; }
    static bool IsConsentSpecified();
    static bool IsConsentAllowed();

    // Starts the modules, group after group, each group's end carried to the main thread; raises
    // OnInitialize after the last. Without a prior SetUserConsent nothing starts: an error line and false.
    static bool Initialize(const QbFirebaseSettings* settings);
    static InitializeEvent& OnInitialize();
    // Nothing raises it; kept for the remote-configuration area.
    static RemoteConfigEvent& OnRemoteConfigFetched();

    static void LogEvent(const std::string& name, const General::Abstraction::ConversionEventParameters& parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetUserId(const std::string& id);

    // The module registered under an area interface, or none.
    static Module GetModule(const General::Type& area);
    template <class T>
    static std::shared_ptr<T> GetModule() {
        return std::dynamic_pointer_cast<T>(GetModule(General::TypeOf<T>()));
    }
    // Replaces the module of an area (tests, builds that leave an area out).
    static void SetModule(const General::Type& area, Module module);
    // The modules in start order: priority, highest first.
    static std::vector<Module> ModulesInStartOrder();

    // Facade of the other areas.
    static float GetRemoteSettingsFloat(const std::string& key);
    static int GetRemoteSettingsInt(const std::string& key);
    static bool GetRemoteSettingsBool(const std::string& key);
    static std::string GetRemoteSettingsString(const std::string& key);
    static bool IsRemoteConfigFetched();
    static bool IsLoggedIn();
    static void SignIn(const std::string& token, std::function<void(bool)> callback);
    static void SetUserData(const std::string& data, std::function<void(bool)> callback);
    static void GetUserData(std::function<void(const std::string&)> callback);
    static void SetCrashlyticsUserMetadata(const std::string& key, const std::string& value);
    static void SetCrashlyticsUserId(const std::string& id);
    static void LogException(const std::string& message);
    static void Log(const std::string& message);
    static void FetchInstanceId(std::function<void(const std::string&)> callback);
    static void SubscribeToMessages(const IFirebaseMessaging::MessageEvent::Handler& callback);
    static void UnsubscribeFromMessages(const IFirebaseMessaging::MessageEvent::Handler& callback);

    // The SDK behind the modules; a LocalFirebaseSdk until another is set.
    static std::shared_ptr<IFirebaseSdk> Sdk();
    static void SetSdk(std::shared_ptr<IFirebaseSdk> sdk);
    // The clock of the installation-id polling (the default clock unless set).
    static General::IClock& Clock();
    static void SetClock(General::IClock* clock);

    // Fresh modules, no consent, the local SDK, the default clock.
    static void ResetForTesting();
};

}  // namespace Modules::Firebase
