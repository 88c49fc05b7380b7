/*
 * Compares the installed app with the store's version at start-up and, where the rules call for
 * it, holds the start-up answer back behind an update popup. InitializeService obtains the rules
 * and starts the check, a coroutine reads the store page, and Decide then runs on the main thread
 * to answer at once or show the popup. The pending callback is the shared state: Answer consumes
 * it, so a check reports at most once. Problems in reading the store version are logged and do not
 * fail the service.
 */
#include "platform/inappupdate/InAppUpdateChecker.h"

#include <cstdlib>
#include <mutex>

#include "core/ioc/IServiceContainer.h"
#include "core/runtime/Scheduler.h"
#include "core/startup/PlayerAnswerWait.h"
#include "core/startup/Services.h"
#include "core/state/CustomPlayerPrefs.h"
#include "core/system/CancellationToken.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/os/WebRequest.h"
#include "engine/runtime/MainThreadQueue.h"
#include "platform/http/EndpointPolicy.h"
#include "platform/http/EngineHttpClient.h"
#include "platform/http/TaskExtensions.h"
#include "platform/inappupdate/TargetSettings.h"
#include "platform/qbkit/QbActivity.h"

namespace Modules::General::InAppUpdate {

namespace {

std::mutex nowMutex;
// Built on first use. Callers hold nowMutex while they use the returned reference.
InAppUpdateChecker::NowSource& NowFn() {
    static InAppUpdateChecker::NowSource now;
    return now;
}

DateTime LocalNow() {
    std::lock_guard lock(nowMutex);
    // The replacement clock runs with the mutex held, so it must not call SetNowForTesting itself.
    return NowFn() ? NowFn()() : DateTime::Now();
}

// One tick is 100 ns, so 10,000,000 ticks past the epoch become 1,000,000,000 ns, or one second.
// No zone offset is applied; the current time and the last offer both pass through here, which
// keeps them comparable.
std::chrono::system_clock::time_point ToTimePoint(const DateTime& local) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds((local.ticks - DateTime::UnixEpochTicks) * 100)));
}

// Runs `call` on the main thread: at once there, else at the scheduler's next update.
void OnMainThread(const void* target, std::function<void()> call) {
    if (loom::MainThreadQueue::IsMainThread()) {
        call();
        return;
    }
    // Without a scheduler the engine's own queue takes the call, so it still reaches the main
    // thread.
    if (auto scheduler = Scheduler::InstanceIfExist()) {
        scheduler->CallMethodFromMainThread(target, Action(std::move(call)));
        return;
    }
    loom::MainThreadQueue::Shared().Post(std::move(call));
}

}  // namespace

InAppUpdateChecker::Settings InAppUpdateChecker::Settings::FromEnvironment() {
    Settings settings;
    if (const char* host = std::getenv("TAVOLIN_STORE_HOST")) settings.storeHost = host;
    return settings;
}

InAppUpdateChecker::Settings& InAppUpdateChecker::CurrentSettings() {
    // The environment is read once, at the first call. The reference is mutable, so later changes
    // to the settings go through it and not through the environment.
    static Settings settings = Settings::FromEnvironment();
    return settings;
}

std::string InAppUpdateChecker::AppUpdateUrl() {
    // Trailing slashes are cut from a copy, which leaves the stored setting as it was.
    std::string host = CurrentSettings().storeHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + AppDetailsPath + "?id=" + loom::WebRequest::EncodeQueryComponent(TargetSettings::ApplicationIdentifier());
}

// Appending with an ampersand works because AppUpdateUrl already ends in a query string.
std::string InAppUpdateChecker::AppInfoUrl() { return AppUpdateUrl() + "&hl=en"; }

// Balances the Begin of a popup that is still unanswered when the checker goes away; otherwise the
// start-up watch would keep counting it.
InAppUpdateChecker::~InAppUpdateChecker() {
    if (waitingForPlayer) PlayerAnswerWait::End();
}

void InAppUpdateChecker::SetNowForTesting(NowSource now) {
    std::lock_guard lock(nowMutex);
    NowFn() = std::move(now);
}

void InAppUpdateChecker::InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                                           ErrorCallback onErrorCallback) {
    try {
        std::shared_ptr<Abstraction::IAbTestService> abTest;
        // A container that throws is treated like one without the service, and the global accessor
        // is tried next.
        try {
            abTest = container.GetService<Abstraction::IAbTestService>();
        } catch (const std::exception&) {
        }
        if (!abTest) abTest = Services::AbTestService();
        // Rules that are already set are kept and not fetched again.
        if (abTest && !inAppUpdateAbTestData) {
            try {
                inAppUpdateAbTestData = abTest->GetTestData<InAppUpdateAbTestData>();
            } catch (const std::exception& error) {
                loom::Log::Warning(std::string("[InAppUpdateChecker] No update rules from the A/B service (") +
                                   error.what() + "); the defaults apply.");
            }
        }
        // Capturing this is sound because the lambda is stored in the checker's own callback
        // member and is called from Answer.
        CheckForUpdates([this, onCompleteCallback, onErrorCallback](bool ok) {
            if (ok) {
                if (onCompleteCallback) onCompleteCallback();
            } else if (onErrorCallback) {
                onErrorCallback(this, InitializationStatus::Failed);
            }
        });
    } catch (const std::exception& error) {
        loom::Log::Error(std::string("[InAppUpdateChecker] The update check failed: ") + error.what());
        // An exception while starting the check is reported as completion, not as an error, so a
        // broken check does not hold up initialization.
        if (onCompleteCallback) onCompleteCallback();
    }
}

// Stores the answer first, since the early exits below call it before this method returns. With no
// network, no host or a refused host the answer is true and no request is made. A callback still
// pending from an earlier check is replaced.
void InAppUpdateChecker::CheckForUpdates(std::function<void(bool)> answer) {
    callback = std::move(answer);
    if (!inAppUpdateAbTestData) inAppUpdateAbTestData = std::make_shared<InAppUpdateAbTestData>();
    if (!Http::IsInternetReachable()) {
        Answer(true);
        return;
    }
    const std::string& host = CurrentSettings().storeHost;
    if (host.empty()) {
        loom::Log::Info("[InAppUpdateChecker] No store host is set; the store version is not checked.");
        Answer(true);
        return;
    }
    if (!Http::IsAllowedEndpoint(host)) {
        loom::Log::Warning("[InAppUpdateChecker] The store host is refused: plain HTTP only to this machine.");
        Answer(true);
        return;
    }
    // The request can outlast the checker, so the continuation holds a weak pointer and does
    // nothing once the checker is gone. Locking it shows that the checker exists but does not
    // extend its life.
    std::weak_ptr<InAppUpdateChecker*> weak = self_;
    ReadStoreVersion().ContinueWith([weak](const Task<std::optional<std::string>>& done) {
        std::optional<std::string> version;
        // A failed or cancelled read leaves the version empty, and Decide still runs, so the
        // forced-version rule is evaluated without a store version.
        if (done.IsCompletedSuccessfully()) version = done.Result();
        OnMainThread(nullptr, [weak, version] {
            if (auto self = weak.lock()) (*self)->Decide(version);
        });
    });
}

Task<std::optional<std::string>> InAppUpdateChecker::ReadStoreVersion() {
    std::optional<std::string> version;
    CancellationTokenSource abort;
    try {
        auto request = Http::EngineHttpClient::Create(CurrentSettings().storeHost)->Get(AppInfoUrl());
        Task<std::shared_ptr<Http::IHttpGetResponse>> send = request->SendAsync(abort.Token());
        // The request is looked at every 250 ms and given up after 15 s.
        std::int64_t waited = 0;
        // At 250 ms a step, 15 s allows 60 looks. The sum counts the requested delays, not clock
        // time, so the real limit can run a little longer.
        while (!send.IsCompleted() && waited < kStoreRequestLimitMs) {
            co_await Http::TaskExtensions::DelayWithoutException(kStoreRequestPollMs, CancellationToken());
            waited += kStoreRequestPollMs;
        }
        if (!send.IsCompleted()) {
            loom::Log::Warning("[InAppUpdateChecker - CheckVersion] request aborted");
            abort.Cancel();
        }
        std::shared_ptr<Http::IHttpGetResponse> response;
        try {
            // The send is awaited even after the abort, so its outcome is collected before the
            // token source leaves scope. A cancelled send leaves the response null, which is
            // logged below as code 0.
            response = co_await send;
        } catch (const OperationCanceledException&) {
        }
        if (response && response->ResponseCode() == 200 && response->Body() && !response->Body()->empty()) {
            version = FindStoreVersion(*response->Body());
            if (!version) loom::Log::Warning("[InAppUpdateChecker] The store page holds no version.");
        } else {
            loom::Log::Warning("[InAppUpdateChecker] The store page could not be read (" +
                               std::to_string(response ? response->ResponseCode() : 0) + ").");
        }
    } catch (const std::exception& error) {
        loom::Log::Warning(std::string("[InAppUpdateChecker] The store request failed: ") + error.what());
        abort.Cancel();
    }
    co_return version;
}

// Runs on the main thread once the store read has ended, with or without a version. Parsed
// versions are kept in members, while the decision itself receives the raw strings.
void InAppUpdateChecker::Decide(std::optional<std::string> version) {
    storeVersion = std::move(version);
    // Cleared first, so that a value from an earlier check does not survive when the rule is
    // empty.
    forcedUpdateVersion.reset();
    if (!inAppUpdateAbTestData->ForcedUpdateVersion().empty())
        forcedUpdateVersion = AppVersion::Parse(inAppUpdateAbTestData->ForcedUpdateVersion());
    const std::string appVersionName = TargetSettings::VersionName();
    appVersion = AppVersion::Parse(appVersionName);

    UpdateInputs inputs;
    inputs.appVersion = appVersionName;
    inputs.forcedUpdateVersion = inAppUpdateAbTestData->ForcedUpdateVersion();
    inputs.storeVersion = storeVersion;
    inputs.isSoftUpdateEnabled = inAppUpdateAbTestData->IsSoftUpdateEnabled();
    const DateTime now = LocalNow();
    inputs.now = ToTimePoint(now);
    // An unreadable date leaves lastSoftUpdate unset, the same state as when the key is missing.
    try {
        if (CustomPlayerPrefs::HasKey(LastSoftUpdateDateKey))
            inputs.lastSoftUpdate = ToTimePoint(CustomPlayerPrefs::GetDateTime(LastSoftUpdateDateKey));
    } catch (const std::exception& error) {
        loom::Log::Warning(std::string("[InAppUpdateChecker] The last soft update date is unreadable (") + error.what() +
                           "); counted as never offered.");
    }
    // Only the None case answers here; the other two leave the callback pending until a popup
    // button leads to Answer.
    switch (DecideUpdate(inputs)) {
        case UpdateKind::Forced:
            isForcedUpdate = true;
            ShowUpdatePopup();
            return;
        case UpdateKind::Soft:
            isForcedUpdate = false;
            ShowUpdatePopup();
            return;
        case UpdateKind::None:
            Answer(true);
            return;
    }
}

void InAppUpdateChecker::ShowUpdatePopup() {
    // OnUpdateNow shows the popup again while the wait is still open; the flag keeps Begin and End
    // paired one to one.
    if (!waitingForPlayer) {
        // The start-up watch waits for the player's answer instead of giving up on this service.
        waitingForPlayer = true;
        PlayerAnswerWait::Begin();
    }
    std::weak_ptr<InAppUpdateChecker*> weak = self_;
    const void* target = this;
    // Wraps a member function as a button action. A press first moves to the main thread and only
    // there checks that the checker still exists. The raw target is passed along as an identity
    // and is not dereferenced here.
    auto onMain = [weak, target](void (InAppUpdateChecker::*action)()) {
        return Action([weak, target, action] {
            OnMainThread(target, [weak, action] {
                if (auto self = weak.lock()) ((*self)->*action)();
            });
        });
    };
    using Button = QbAndroidButtonOnPopup;
    std::vector<Button> buttons;
    if (!isForcedUpdate) {
        // The date is saved when the offer is shown, not when it is answered, so closing the app
        // with the popup open still counts as an offer. A forced update skips this block and has
        // only the update button.
        CustomPlayerPrefs::SetDateTime(LastSoftUpdateDateKey, LocalNow());
        buttons.push_back({SkipButtonText, onMain(&InAppUpdateChecker::OnRemindLater),
                           static_cast<int>(Button::ButtonIndex::Neutral)});
    }
    buttons.push_back({UpdateButtonText, onMain(&InAppUpdateChecker::OnUpdateNow),
                       static_cast<int>(Button::ButtonIndex::Positive)});
    loom::Log::Info(std::string("[InAppUpdateChecker] ") + (isForcedUpdate ? "Forced" : "Soft") + " update to " +
                    storeVersion.value_or("?") + " offered.");
    QbActivity::ShowPopup(HeaderText, MessageText, false, buttons, true);
}

// Opening the store does not answer the check. The popup returns, so a soft update can still be
// postponed, while a forced one keeps the start-up waiting.
void InAppUpdateChecker::OnUpdateNow() {
    loom::Os::OpenUrl(AppUpdateUrl());
    ShowUpdatePopup();
}

void InAppUpdateChecker::OnRemindLater() { Answer(true); }

void InAppUpdateChecker::Answer(bool value) {
    if (waitingForPlayer) {
        waitingForPlayer = false;
        PlayerAnswerWait::End();
    }
    // The callback is moved out and cleared before it is called. A second Answer then finds
    // nothing to call, and a new check started from inside the callback keeps the callback it
    // stores.
    auto answer = std::move(callback);
    callback = nullptr;
    if (answer) answer(value);
}

}  // namespace Modules::General::InAppUpdate
