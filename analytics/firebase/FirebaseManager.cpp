/*
 * Keeps one module per Firebase area in process-wide state behind a mutex and passes facade calls
 * to whichever module is registered. Once the consent answer is known, a start takes a snapshot of
 * the modules by priority and runs them group by group, returning to the main thread between
 * groups until the initialize event is raised. Lookups copy the shared pointer under the lock and
 * call the module after releasing it, because the modules come back here for the SDK and the mutex
 * is not recursive.
 */
#include "analytics/firebase/FirebaseManager.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "analytics/firebase/LocalFirebaseSdk.h"
#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "core/system/Exceptions.h"
#include "engine/os/Log.h"

namespace Modules::Firebase {

using General::Type;
using General::TypeOf;

namespace {

// Once S() has filled the module list, the fields are guarded by `mutex`. Code holding it must not
// call GetModule, Sdk or Clock, which lock it themselves.
struct State {
    std::mutex mutex;
    std::vector<std::pair<const Type*, FirebaseManager::Module>> modules;
    std::shared_ptr<IFirebaseSdk> sdk;
    // Not owned; null stands for the default clock. A clock set here must outlive the polls
    // scheduled on it.
    General::IClock* clock = nullptr;
    // Separate from `consentAllowed` so that a refusal counts as an answer: after
    // SetUserConsent(false) this is true, the other is false, and Initialize goes ahead.
    bool consentSpecified = false;
    bool consentAllowed = false;
};

// Areas are keyed by the address of their Type, so lookups need TypeOf to return the same object
// for a type each time. Four areas get modules backed by the SDK and four get no-op ones. The list
// order decides the start order between equal priorities.
std::vector<std::pair<const Type*, FirebaseManager::Module>> DefaultModules() {
    return {
        {&TypeOf<IFirebaseAnalytics>(), std::make_shared<FirebaseAnalyticsImplementation>()},
        {&TypeOf<IFirebaseAuthentication>(), std::make_shared<FirebaseAuthenticationDummy>()},
        {&TypeOf<IFirebaseCrashlytics>(), std::make_shared<FirebaseCrashlyticsImplementation>()},
        {&TypeOf<IFirebaseDatabase>(), std::make_shared<FirebaseDatabaseDummy>()},
        {&TypeOf<IFirebaseInitialization>(), std::make_shared<FirebaseInitializationImplementation>()},
        {&TypeOf<IFirebaseRemoteConfig>(), std::make_shared<FirebaseRemoteConfigDummy>()},
        {&TypeOf<IFirebaseInstallations>(), std::make_shared<FirebaseInstallationsImplementation>()},
        {&TypeOf<IFirebaseMessaging>(), std::make_shared<FirebaseMessagingDummy>()},
    };
}

State& S() {
    static State* state = [] {
        auto* s = new State;  // lives for the process: worker tasks may log events during exit
        s->modules = DefaultModules();
        return s;
    }();
    return *state;
}

// Starts the run of modules that share the priority at `from`, then schedules itself for the next
// run. With the default modules, index 0 has priority 100, so `to` stops at 1; the second pass
// covers the seven modules of priority 0, indexes 1 to 7; the third finds 8 >= 8 and raises
// OnInitialize. The list must be sorted by priority, since equal values are grouped only when
// adjacent.
void StartGroups(std::shared_ptr<const std::vector<FirebaseManager::Module>> modules, std::size_t from,
                 std::shared_ptr<const QbFirebaseSettings> settings,
                 std::shared_ptr<General::Abstraction::IScheduler> scheduler) {
    if (from >= modules->size()) {
        FirebaseManager::OnInitialize()();
        return;
    }
    const int priority = (*modules)[from]->InitializationPriority();
    std::size_t to = from;
    std::vector<General::Task<>> tasks;
    while (to < modules->size() && (*modules)[to]->InitializationPriority() == priority) {
        try {
            tasks.push_back((*modules)[to]->Initialize(settings.get()));
        } catch (const std::exception& error) {
            loom::Log::Error(std::string("[FirebaseManager] a module failed to start: ") + error.what());
        }
        // Also reached after a throw, so a module that failed to start is passed over and the
        // later groups still run.
        ++to;
    }
    // The scheduler is taken here: a group's end may come from any thread, even from a task dropped
    // while the scheduler is being replaced.
    General::WhenAll(std::move(tasks)).ContinueWith([modules, to, settings, scheduler](const General::Task<>&) {
        // The copied shared pointers keep the list, the settings and the scheduler alive until the
        // next group starts.
        scheduler->CallMethodFromMainThread(
            modules.get(), General::Action([modules, to, settings, scheduler] { StartGroups(modules, to, settings, scheduler); }));
    });
}

// Does nothing when the area has no module or when its module does not implement T, as the cast
// then yields null. The local pointer keeps the module alive through the call even if SetModule
// replaces it meanwhile.
template <class T, class F>
void WithModule(F&& call) {
    if (auto module = FirebaseManager::GetModule<T>()) call(*module);
}

}  // namespace

// Stores the answer, hands it to the analytics module and marks it as given last. On the first
// call, Initialize on another thread is thus refused until the module has seen the answer, and a
// throwing module leaves the consent unspecified.
void FirebaseManager::SetUserConsent(bool isConsentAvailable) {
    General::CustomDebug::Log(std::string("[SetUserConsent] FirebaseManager isConsentAvailable: ") +
                              (isConsentAvailable ? "True" : "False"));
    {
        std::lock_guard lock(S().mutex);
        S().consentAllowed = isConsentAvailable;
    }
    WithModule<IFirebaseAnalytics>([&](IFirebaseAnalytics& m) { m.SetUserConsent(isConsentAvailable); });
    std::lock_guard lock(S().mutex);
    S().consentSpecified = true;
}

bool FirebaseManager::IsConsentSpecified() {
    std::lock_guard lock(S().mutex);
    return S().consentSpecified;
}

bool FirebaseManager::IsConsentAllowed() {
    std::lock_guard lock(S().mutex);
    return S().consentAllowed;
}

// Checks that an answer was given, not that it was yes. True means the start was launched: later
// groups may still be pending, and a module that throws shows in the log, not in the result.
bool FirebaseManager::Initialize(const QbFirebaseSettings* settings) {
    if (!IsConsentSpecified()) {
        loom::Log::Error("You should call SetUserConsent method before Initialize!");
        return false;
    }
    // Without settings the analytics module is swapped for one that drops events and user
    // properties. The swap must precede ModulesInStartOrder, or the snapshot would start the
    // replaced module.
    if (!settings) {
        auto attribution = std::make_shared<FirebaseAnalyticsAttribution>();
        SetModule(TypeOf<IFirebaseAnalytics>(), attribution);
    }
    auto ordered = std::make_shared<const std::vector<Module>>(ModulesInStartOrder());
    // Copied because later groups may start after the caller's object is gone.
    std::shared_ptr<const QbFirebaseSettings> copy = settings ? std::make_shared<const QbFirebaseSettings>(*settings) : nullptr;
    StartGroups(ordered, 0, copy, General::Scheduler::Instance());
    return true;
}

// StartGroups raises it from the main thread, except when there is no module to start: then it
// fires inside Initialize, on the caller's thread.
FirebaseManager::InitializeEvent& FirebaseManager::OnInitialize() {
    static InitializeEvent event;
    return event;
}

FirebaseManager::RemoteConfigEvent& FirebaseManager::OnRemoteConfigFetched() {
    static RemoteConfigEvent event;
    return event;
}

void FirebaseManager::LogEvent(const std::string& name, const General::Abstraction::ConversionEventParameters& parameters) {
    WithModule<IFirebaseAnalytics>([&](IFirebaseAnalytics& m) { m.LogEvent(name, parameters); });
}

void FirebaseManager::SetUserProperty(const std::string& name, const std::string& value) {
    WithModule<IFirebaseAnalytics>([&](IFirebaseAnalytics& m) { m.SetUserProperty(name, value); });
}

void FirebaseManager::SetUserId(const std::string& id) {
    WithModule<IFirebaseAnalytics>([&](IFirebaseAnalytics& m) { m.SetUserId(id); });
}

FirebaseManager::Module FirebaseManager::GetModule(const Type& area) {
    std::lock_guard lock(S().mutex);
    for (const auto& [key, module] : S().modules)
        if (key == &area) return module;
    return nullptr;
}

// Replaces in place, so an area keeps its position; a new area goes to the end. A null module
// leaves the area out: lookups give null and the start order skips it. A start already under way
// works on its own snapshot and does not see the change.
void FirebaseManager::SetModule(const Type& area, Module module) {
    std::lock_guard lock(S().mutex);
    for (auto& [key, held] : S().modules)
        if (key == &area) {
            held = std::move(module);
            return;
        }
    S().modules.emplace_back(&area, std::move(module));
}

std::vector<FirebaseManager::Module> FirebaseManager::ModulesInStartOrder() {
    std::vector<Module> list;
    {
        std::lock_guard lock(S().mutex);
        for (const auto& entry : S().modules)
            if (entry.second) list.push_back(entry.second);
    }
    // Sorts copies after the lock is released, so modules are not called under the mutex.
    // Stability keeps registration order for equal priorities: 0, 0, 100 comes out as third,
    // first, second.
    std::stable_sort(list.begin(), list.end(), [](const Module& a, const Module& b) {
        return a->InitializationPriority() > b->InitializationPriority();
    });
    return list;
}

float FirebaseManager::GetRemoteSettingsFloat(const std::string& key) {
    auto m = GetModule<IFirebaseRemoteConfig>();
    return m ? m->GetRemoteSettingsFloat(key) : 0.0f;
}
int FirebaseManager::GetRemoteSettingsInt(const std::string& key) {
    auto m = GetModule<IFirebaseRemoteConfig>();
    return m ? m->GetRemoteSettingsInt(key) : 0;
}
bool FirebaseManager::GetRemoteSettingsBool(const std::string& key) {
    auto m = GetModule<IFirebaseRemoteConfig>();
    return m && m->GetRemoteSettingsBool(key);
}
std::string FirebaseManager::GetRemoteSettingsString(const std::string& key) {
    auto m = GetModule<IFirebaseRemoteConfig>();
    return m ? m->GetRemoteSettingsString(key) : std::string();
}
bool FirebaseManager::IsRemoteConfigFetched() {
    auto m = GetModule<IFirebaseRemoteConfig>();
    return m && m->IsDataFetched();
}
bool FirebaseManager::IsLoggedIn() {
    auto m = GetModule<IFirebaseAuthentication>();
    return m && m->IsLoggedIn();
}
// With no authentication module the callback is dropped uncalled, whereas the no-op module calls
// it with false. The other callback methods below treat a missing module the same way.
void FirebaseManager::SignIn(const std::string& token, std::function<void(bool)> callback) {
    WithModule<IFirebaseAuthentication>([&](IFirebaseAuthentication& m) { m.SignIn(token, std::move(callback)); });
}
void FirebaseManager::SetUserData(const std::string& data, std::function<void(bool)> callback) {
    WithModule<IFirebaseDatabase>([&](IFirebaseDatabase& m) { m.SetUserData(data, std::move(callback)); });
}
void FirebaseManager::GetUserData(std::function<void(const std::string&)> callback) {
    WithModule<IFirebaseDatabase>([&](IFirebaseDatabase& m) { m.GetUserData(std::move(callback)); });
}
void FirebaseManager::SetCrashlyticsUserMetadata(const std::string& key, const std::string& value) {
    WithModule<IFirebaseCrashlytics>([&](IFirebaseCrashlytics& m) { m.SetUserMetadata(key, value); });
}
void FirebaseManager::SetCrashlyticsUserId(const std::string& id) {
    WithModule<IFirebaseCrashlytics>([&](IFirebaseCrashlytics& m) { m.SetUserId(id); });
}
void FirebaseManager::LogException(const std::string& message) {
    WithModule<IFirebaseCrashlytics>([&](IFirebaseCrashlytics& m) { m.LogException(message); });
}
void FirebaseManager::Log(const std::string& message) {
    WithModule<IFirebaseCrashlytics>([&](IFirebaseCrashlytics& m) { m.Log(message); });
}
void FirebaseManager::FetchInstanceId(std::function<void(const std::string&)> callback) {
    WithModule<IFirebaseInstallations>([&](IFirebaseInstallations& m) { m.FetchInstanceId(std::move(callback)); });
}
// The handler is attached to the module registered now; after SetModule it stays with the old
// module and must be added again.
void FirebaseManager::SubscribeToMessages(const IFirebaseMessaging::MessageEvent::Handler& callback) {
    WithModule<IFirebaseMessaging>([&](IFirebaseMessaging& m) { m.OnReceiveMessage().Add(callback); });
}
void FirebaseManager::UnsubscribeFromMessages(const IFirebaseMessaging::MessageEvent::Handler& callback) {
    WithModule<IFirebaseMessaging>([&](IFirebaseMessaging& m) { m.OnReceiveMessage().Remove(callback); });
}

// Created on first use under the lock, so racing threads share one local SDK. After SetSdk with
// null, the next call creates a fresh one.
std::shared_ptr<IFirebaseSdk> FirebaseManager::Sdk() {
    std::lock_guard lock(S().mutex);
    if (!S().sdk) S().sdk = std::make_shared<LocalFirebaseSdk>();
    return S().sdk;
}

void FirebaseManager::SetSdk(std::shared_ptr<IFirebaseSdk> sdk) {
    std::lock_guard lock(S().mutex);
    S().sdk = std::move(sdk);
}

General::IClock& FirebaseManager::Clock() {
    std::lock_guard lock(S().mutex);
    return S().clock ? *S().clock : General::IClock::Default();
}

void FirebaseManager::SetClock(General::IClock* clock) {
    std::lock_guard lock(S().mutex);
    S().clock = clock;
}

void FirebaseManager::ResetForTesting() {
    std::lock_guard lock(S().mutex);
    S().modules = DefaultModules();
    S().sdk.reset();
    S().clock = nullptr;
    S().consentSpecified = false;
    S().consentAllowed = false;
}

// Modules.

General::Task<> FirebaseInitializationImplementation::Initialize(const QbFirebaseSettings*) {
    // Runs the check on the calling thread and finishes on the main thread. The task completes
    // whatever the status, so a failed check is logged and the next group starts regardless.
    General::TaskCompletionSource<void> done;
    std::string status;
    try {
        status = FirebaseManager::Sdk()->CheckAndFixDependencies();
    } catch (const std::exception& error) {
        // A thrown error becomes a status text such as "Failed (timeout)" and takes the same path
        // as a bad status.
        status = std::string("Failed (") + error.what() + ")";
    }
    General::Scheduler::Instance()->CallMethodFromMainThread(this, General::Action([this, done, status] {
        if (status != "Available") {
            loom::Log::Error("Could not resolve all Firebase dependencies: " + status);
        } else {
            firebaseApp_ = true;
            if (General::CustomDebug::Enable()) FirebaseManager::Sdk()->SetLogLevelDebug();
        }
        done.TrySetResult();
    }));
    return done.GetTask();
}

void FirebaseAnalyticsImplementation::SetUserConsent(bool isConsentAvailable) {
    const char* flag = isConsentAvailable ? "True" : "False";
    General::CustomDebug::Log(std::string("[Firebase] Requested set user consent to ") + flag);
    // Collection follows the user's answer.
    FirebaseManager::Sdk()->SetAnalyticsCollectionEnabled(isConsentAvailable);
    General::CustomDebug::Log(std::string("[Firebase] Set user consent to ") + flag);
}

// Tests the JSON type of each value in turn. For {"n": 3, "r": 0.5, "ok": true, "tags": [1, 2]}
// the SDK gets the integer 3, the double 0.5 and the texts "True" and "[1,2]".
std::vector<FirebaseParameter> FirebaseAnalyticsImplementation::ToSdkParameters(
    const General::Abstraction::ConversionEventParameters& parameters) {
    std::vector<FirebaseParameter> out;
    out.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        if (value.is_null()) out.push_back({name, std::string("null")});
        else if (value.is_number_unsigned()) out.push_back({name, static_cast<std::int64_t>(value.get<std::uint64_t>())});
        else if (value.is_number_integer()) out.push_back({name, value.get<std::int64_t>()});
        else if (value.is_number_float()) out.push_back({name, value.get<double>()});
        else if (value.is_string()) out.push_back({name, value.get<std::string>()});
        else if (value.is_boolean()) out.push_back({name, std::string(value.get<bool>() ? "True" : "False")});
        else out.push_back({name, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    }
    return out;
}

void FirebaseAnalyticsImplementation::LogEvent(const std::string& name,
                                               const General::Abstraction::ConversionEventParameters& parameters) {
    FirebaseManager::Sdk()->LogEvent(name, ToSdkParameters(parameters));
}

void FirebaseAnalyticsImplementation::SetUserProperty(const std::string& name, const std::string& value) {
    FirebaseManager::Sdk()->SetUserProperty(name, value);
}

void FirebaseAnalyticsImplementation::SetUserId(const std::string& id) { FirebaseManager::Sdk()->SetUserId(id); }

void FirebaseCrashlyticsImplementation::SetUserMetadata(const std::string& key, const std::string& value) {
    FirebaseManager::Sdk()->CrashlyticsSetCustomKey(key, value);
}
void FirebaseCrashlyticsImplementation::SetUserId(const std::string& id) { FirebaseManager::Sdk()->CrashlyticsSetUserId(id); }
void FirebaseCrashlyticsImplementation::LogException(const std::string& message) {
    FirebaseManager::Sdk()->CrashlyticsLogException(message);
}
void FirebaseCrashlyticsImplementation::Log(const std::string& message) { FirebaseManager::Sdk()->CrashlyticsLog(message); }

void FirebaseCrashlyticsDummy::LogException(const std::string& message) { throw General::Exception(message); }

namespace {
// Shared by successive polls: the scheduled lambda holds it and so keeps the request and the
// callback alive. A null `request` leads straight to the failure callback.
struct IdFetch {
    std::shared_ptr<IFirebaseInstallationIdRequest> request;
    std::function<void(const std::string&)> callback;
    General::IClock::TimePoint started;
};

// Does one poll. A completed request with an id calls back with it, a pending one within the
// timeout schedules another poll, and anything else, including completion without an id, calls
// back with an empty string. With a delay of 500 ms and a request that stays pending, polls run at
// 0, 500 and so on to 29,500 ms; the one at 30,000 ms gives up, as the elapsed time is no longer
// below the limit.
void PollId(const std::shared_ptr<IdFetch>& fetch) {
    General::IClock& clock = FirebaseManager::Clock();
    if (fetch->request && fetch->request->IsCompleted()) {
        auto id = fetch->request->Result();
        if (id && !id->empty()) {
            General::CustomDebug::Log("Firebase Id fetched: " + *id);
            if (fetch->callback) fetch->callback(*id);
            return;
        }
    } else if (fetch->request && clock.Now() - fetch->started < FirebaseInstallationsImplementation::FetchTimeout) {
        // The floor of 1 ms keeps the next poll later than now when the setting is zero or
        // negative.
        const int delay = std::max(1, QbFirebaseSettings::Instance().FirebaseIdFetchRetryDelay());
        clock.Schedule(clock.Now() + std::chrono::milliseconds(delay), [fetch] { PollId(fetch); });
        return;
    }
    loom::Log::Error("Failed Firebase Id fetch");
    if (fetch->callback) fetch->callback("");
}
}  // namespace

// The first poll runs before this returns, so the callback may be called on the caller's stack.
void FirebaseInstallationsImplementation::FetchInstanceId(std::function<void(const std::string&)> callback) {
    auto fetch = std::make_shared<IdFetch>();
    fetch->callback = std::move(callback);
    fetch->started = FirebaseManager::Clock().Now();
    try {
        fetch->request = FirebaseManager::Sdk()->GetInstallationIdAsync();
    } catch (const std::exception& error) {
        loom::Log::Error(std::string("[Firebase] installation id request failed: ") + error.what());
    }
    PollId(fetch);
}

}  // namespace Modules::Firebase
