/*
 * Splits Firebase into areas, each an interface over one common module base, and supplies
 * SDK-backed and no-op classes for them. FirebaseManager registers one module per area, starts
 * them by priority and casts them back to the area interface when a facade call arrives. The
 * SDK-backed classes hold almost no state and reach the SDK through the manager. The no-op classes
 * stand in for an area that is left out; those that take a callback answer it at once with a
 * negative or empty result, so callers are not left waiting.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "analytics/firebase/IFirebaseSdk.h"
#include "analytics/firebase/QbFirebaseSettings.h"
#include "core/contracts/analytics/IEventLogger.h"
#include "core/system/Event.h"
#include "core/system/Task.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Firebase {

// One area of the Firebase SDK. Modules start in groups by priority, highest first.
class IFirebaseModule {
public:
    virtual ~IFirebaseModule() = default;
    // Must return the same value on each call, because sorting and grouping read it separately.
    // Modules with equal values start together: 100, 0, 0 makes two groups, and the second waits
    // for the first.
    virtual int InitializationPriority() const = 0;
    // Completes when the module has started. `settings` may be none.
    virtual General::Task<> Initialize(const QbFirebaseSettings* settings) = 0;
};

// Inheritance from the base is virtual, here and in the other areas, so a class implementing two
// areas would still be a single module. It also means that the way back from the base needs a
// dynamic cast, which FirebaseManager::GetModule does.
class IFirebaseInitialization : public virtual IFirebaseModule {};

class IFirebaseAnalytics : public virtual IFirebaseModule {
public:
    // Arrives before Initialize, since the manager refuses to start without a consent answer. An
    // implementation must therefore accept it while not yet started.
    virtual void SetUserConsent(bool isConsentAvailable) = 0;
    virtual void LogEvent(const std::string& name, const General::Abstraction::ConversionEventParameters& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetScreenName(const std::string& screenName, const std::string& screenClass) = 0;
    virtual void SetUserId(const std::string& id) = 0;
};

class IFirebaseCrashlytics : public virtual IFirebaseModule {
public:
    virtual void SetUserMetadata(const std::string& key, const std::string& value) = 0;
    // Separate from the analytics user id: FirebaseManager::SetUserId does not reach this one,
    // SetCrashlyticsUserId does.
    virtual void SetUserId(const std::string& id) = 0;
    virtual void LogException(const std::string& message) = 0;
    virtual void Log(const std::string& message) = 0;
};

class IFirebaseInstallations : public virtual IFirebaseModule {
public:
    // The callback receives the id, or an empty string on failure, and may run before this method
    // returns.
    virtual void FetchInstanceId(std::function<void(const std::string&)> callback) = 0;
};

class IFirebaseRemoteConfig : public virtual IFirebaseModule {
public:
    using FetchEvent = General::Event<void(bool)>;
    virtual FetchEvent& OnRemoteConfigFetch() = 0;
    // Worth checking before the getters: the zero, false or empty text they give without data
    // looks the same as a real value.
    virtual bool IsDataFetched() const = 0;
    virtual float GetRemoteSettingsFloat(const std::string& key) const = 0;
    virtual int GetRemoteSettingsInt(const std::string& key) const = 0;
    virtual bool GetRemoteSettingsBool(const std::string& key) const = 0;
    virtual std::string GetRemoteSettingsString(const std::string& key) const = 0;
};

class IFirebaseMessaging : public virtual IFirebaseModule {
public:
    using MessageEvent = General::Event<void(const std::string&)>;
    // The event belongs to the module, so its handlers do not carry over when the area's module is
    // replaced.
    virtual MessageEvent& OnReceiveMessage() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsSubscribed() const = 0;
};

class IFirebaseDatabase : public virtual IFirebaseModule {
public:
    virtual void SetUserData(const std::string& data, std::function<void(bool)> callback) = 0;
    virtual void GetUserData(std::function<void(const std::string&)> callback) = 0;
};

class IFirebaseAuthentication : public virtual IFirebaseModule {
public:
    virtual bool IsLoggedIn() const = 0;
    virtual void SignIn(const std::string& token, std::function<void(bool)> callback) = 0;
};

MODULES_INTERFACE(IFirebaseModule, "Modules.Firebase.IFirebaseModule")
MODULES_INTERFACE(IFirebaseInitialization, "Modules.Firebase.IFirebaseInitialization")
MODULES_INTERFACE(IFirebaseAnalytics, "Modules.Firebase.IFirebaseAnalytics")
MODULES_INTERFACE(IFirebaseCrashlytics, "Modules.Firebase.IFirebaseCrashlytics")
MODULES_INTERFACE(IFirebaseInstallations, "Modules.Firebase.IFirebaseInstallations")
MODULES_INTERFACE(IFirebaseRemoteConfig, "Modules.Firebase.IFirebaseRemoteConfig")
MODULES_INTERFACE(IFirebaseMessaging, "Modules.Firebase.IFirebaseMessaging")
MODULES_INTERFACE(IFirebaseDatabase, "Modules.Firebase.IFirebaseDatabase")
MODULES_INTERFACE(IFirebaseAuthentication, "Modules.Firebase.IFirebaseAuthentication")

// The implementations that call the SDK (through FirebaseManager::Sdk) and the no-op variants.

class FirebaseInitializationImplementation final : public IFirebaseInitialization {
public:
    // Higher than the 0 of the other modules here, which puts the dependency check in a group of
    // its own ahead of them. Another module that returned 100 would start alongside it.
    int InitializationPriority() const override { return 100; }
    // The SDK's dependency check; the start completes on the main thread after its outcome is logged.
    General::Task<> Initialize(const QbFirebaseSettings* settings) override;
    // False until the main thread has handled an "Available" status, and still false after a
    // failed check. The flag is a plain bool written on the main thread, so read it there.
    bool HasApp() const { return firebaseApp_; }

private:
    bool firebaseApp_ = false;
};

// With priority 0 it joins the group of the other modules, so no separate first step remains when
// it is registered.
class FirebaseInitializationDummy final : public IFirebaseInitialization {
public:
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
};

// Collection follows the consent flag; events convert their parameters (absent: "null", integers: 64-bit
// integers, floats: 64-bit floats, anything else its text).
class FirebaseAnalyticsImplementation : public IFirebaseAnalytics {
public:
    // Starting does nothing, so calls made before Initialize go to the SDK just as later ones do.
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
    void SetUserConsent(bool isConsentAvailable) override;
    void LogEvent(const std::string& name, const General::Abstraction::ConversionEventParameters& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetScreenName(const std::string&, const std::string&) override {}
    void SetUserId(const std::string& id) override;

    // The SDK parameters of an event's map, in map order.
    static std::vector<FirebaseParameter> ToSdkParameters(const General::Abstraction::ConversionEventParameters& parameters);
};

// Used in place of the analytics implementation when no settings asset is given: consent and the user id
// only.
class FirebaseAnalyticsAttribution final : public FirebaseAnalyticsImplementation {
public:
    // Dropped before any conversion, so ToSdkParameters does not run. SetUserConsent and SetUserId
    // are inherited and still reach the SDK.
    void LogEvent(const std::string&, const General::Abstraction::ConversionEventParameters&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
};

// Unlike the attribution variant it also swallows consent, so the SDK's collection switch is left
// untouched while this module is registered.
class FirebaseAnalyticsDummy final : public IFirebaseAnalytics {
public:
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
    void SetUserConsent(bool) override {}
    void LogEvent(const std::string&, const General::Abstraction::ConversionEventParameters&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetScreenName(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
};

// Forwards straight to the SDK and catches nothing, so an SDK error reaches the caller.
class FirebaseCrashlyticsImplementation final : public IFirebaseCrashlytics {
public:
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
    void SetUserMetadata(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& id) override;
    void LogException(const std::string& message) override;
    void Log(const std::string& message) override;
};

// Code that calls FirebaseManager::LogException must be ready for an exception while this module
// is registered.
class FirebaseCrashlyticsDummy final : public IFirebaseCrashlytics {
public:
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
    void SetUserMetadata(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    // Every logged error becomes a raised one.
    void LogException(const std::string& message) override;
    void Log(const std::string&) override {}
};

// Polls the SDK's request every FirebaseIdFetchRetryDelay ms (on the clock of FirebaseManager) and gives
// up after FetchTimeout with "Failed Firebase Id fetch".
class FirebaseInstallationsImplementation final : public IFirebaseInstallations {
public:
    // Applies to a pending request. Completion is tested first, so a request found complete at a
    // poll after 30 seconds still delivers its id.
    static constexpr std::chrono::seconds FetchTimeout{30};
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
    void FetchInstanceId(std::function<void(const std::string&)> callback) override;
};

class FirebaseInstallationsDummy final : public IFirebaseInstallations {
public:
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
    // Gives the same empty result as a failed fetch, but at once and without an error line.
    void FetchInstanceId(std::function<void(const std::string&)> callback) override {
        if (callback) callback("");
    }
};

class FirebaseRemoteConfigDummy final : public IFirebaseRemoteConfig {
public:
    int InitializationPriority() const override { return 0; }
    // Raises the event with false, so handlers already added learn that no data was fetched. They
    // run inside this call, before the task is returned and thus before
    // FirebaseManager::OnInitialize.
    General::Task<> Initialize(const QbFirebaseSettings*) override {
        onFetch_(false);
        return General::Task<>::CompletedTask();
    }
    FetchEvent& OnRemoteConfigFetch() override { return onFetch_; }
    bool IsDataFetched() const override { return false; }
    float GetRemoteSettingsFloat(const std::string&) const override { return 0.0f; }
    int GetRemoteSettingsInt(const std::string&) const override { return 0; }
    bool GetRemoteSettingsBool(const std::string&) const override { return false; }
    std::string GetRemoteSettingsString(const std::string&) const override { return {}; }

private:
    FetchEvent onFetch_;
};

class FirebaseMessagingDummy final : public IFirebaseMessaging {
public:
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
    MessageEvent& OnReceiveMessage() override { return onReceive_; }
    bool IsInitialized() const override { return isInitialized; }
    bool IsSubscribed() const override { return isSubscribed; }
    // This flag and the next are public because nothing in the class changes them; whoever holds
    // the module sets them, and the two getters above report them.
    bool isInitialized = false;
    bool isSubscribed = false;

private:
    MessageEvent onReceive_;
};

class FirebaseDatabaseDummy final : public IFirebaseDatabase {
public:
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
    // Reports false because nothing is stored; GetUserData accordingly answers with an empty
    // string. Both accept an empty callback.
    void SetUserData(const std::string&, std::function<void(bool)> callback) override {
        if (callback) callback(false);
    }
    void GetUserData(std::function<void(const std::string&)> callback) override {
        if (callback) callback("");
    }
};

class FirebaseAuthenticationDummy final : public IFirebaseAuthentication {
public:
    int InitializationPriority() const override { return 0; }
    General::Task<> Initialize(const QbFirebaseSettings*) override { return General::Task<>::CompletedTask(); }
    bool IsLoggedIn() const override { return false; }
    // Calls back before returning and leaves IsLoggedIn false, so a caller sees an ordinary failed
    // sign-in.
    void SignIn(const std::string&, std::function<void(bool)> callback) override {
        if (callback) callback(false);
    }
};

}  // namespace Modules::Firebase
