/*
 * Runs the consent flow from the start of the SDK to the delivery of consent. Initialize
 * subscribes, configures the SDK and starts it together with a timer; whichever comes first, the
 * SDK's report or the time limit, decides how the flow goes on. A report leads to the dialog or
 * straight to End, and the dialog's answer reaches End through OnCmpShowCallback and CmpEnding.
 * The steps share one Flow object, which the service owns; SDK and timer callbacks hop to the main
 * thread before they touch it.
 */
#include "ads/privacy/MaxPrivacyService.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include <nlohmann/json.hpp>

#include "ads/max/MaxUtils.h"
#include "ads/max/QbMaxManager.h"
#include "ads/privacy/AtTrackingManager.h"
#include "ads/testdata/IInGameAdvertisingAbTestData.h"
#include "core/contracts/abtest/IAbTestService.h"
#include "core/helpers/CustomDebug.h"
#include "core/ioc/ServiceFluentDescriptor.h"
#include "core/runtime/Scheduler.h"
#include "core/startup/PlayerAnswerWait.h"
#include "core/startup/Services.h"
#include "core/state/CustomPlayerPrefs.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"

namespace Modules::Max {

namespace {

using General::CustomDebug;
using General::Action;
namespace Abs = General::Abstraction;

// The whole text has to be the number: "89" gives 89, while "89a" stops before the end and gives
// nothing. Empty text, a leading space or plus sign and a value too large for int give nothing as
// well.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// All the flow's state; callbacks hold it weakly, so nothing runs into a destroyed service.
struct MaxPrivacyService::Flow : std::enable_shared_from_this<Flow> {
    std::shared_ptr<IMaxSdk> sdk;
    std::function<std::shared_ptr<Abs::IScheduler>()> scheduler;
    General::IClock* clock = nullptr;
    ConsentReceivers receivers;
    QbMaxSettings settings;

    // Main thread only.
    ConsentFlowUserGeography geography = ConsentFlowUserGeography::Unknown;
    InitCallback onInitCallback;
    bool isShowingFromSettings = false;
    bool isUserConsentGranted = false;
    bool sdkReported = false;
    // Set by End and by the timeout. A report that arrives afterwards updates the geography but
    // opens no dialog.
    bool flowEnded = false;
    // True while a PlayerAnswerWait::Begin has no matching End; the destructor relies on it to
    // close the wait.
    bool waitingForPlayer = false;
    // Atomic because the tracking handler writes it directly, without the main-thread hop the SDK
    // handler makes.
    std::atomic<bool> isUserConsentAvailable{false};

    // Both handlers are kept for removal in the destructor; a filled one also tells Initialize
    // that it has subscribed already.
    IMaxSdk::SdkInitializedEvent::Handler sdkHandler;
    General::Event<void(Abs::UserAuthorizationStatus)>::Handler trackingHandler;

    // The weak pointer is locked when the work runs, not when it is queued. Work still waiting at
    // destruction is therefore dropped, and work that has begun keeps the Flow alive until it
    // returns.
    void OnMain(std::function<void(Flow&)> work) {
        std::weak_ptr<Flow> weak = weak_from_this();
        scheduler()->CallMethodFromMainThread(this, Action([weak, work = std::move(work)] {
            if (auto alive = weak.lock()) work(*alive);
        }));
    }
    // The next frame, on unscaled time.
    void NextFrame(std::function<void(Flow&)> work) {
        std::weak_ptr<Flow> weak = weak_from_this();
        scheduler()->CallMethodWithDelay(this, Action([weak, work = std::move(work)] {
            if (auto alive = weak.lock()) work(*alive);
        }), 0.0f, true);
    }

    void RaiseInit() {
        // The callback is taken out before it is called, so it runs once per Initialize even if it
        // leads back here. A later ending, such as one from the settings screen, finds it empty.
        InitCallback callback = std::move(onInitCallback);
        onInitCallback = nullptr;
        if (callback) callback(PrivacyPluginResponse::AppInitializationAvailable);
    }

    // One ending of the flow: consent to the receivers, the engine's analytics after it, the queue told.
    void End(bool overrideConsent) {
        flowEnded = true;
        const bool granted = SetUserConsent(overrideConsent);
        loom::Os::SetUsageAnalyticsEnabled(granted);
        RaiseInit();
    }

    void OnMaxSdkInitialized(const std::string& configuration) {
        // Keeps SdkTimedOut from ending the flow while the dialog is open: the limit covers the
        // SDK's report, not the player's answer.
        sdkReported = true;
        nlohmann::json config = loom::ParseOutsideJsonOrDiscarded(configuration);
        CustomDebug::Log("[max.privacy] SDK initialized. Config: " + (config.is_discarded() ? std::string("unreadable") : config.dump()));
        ConsentFlowUserGeography reported = ConsentFlowUserGeography::Unknown;
        if (config.is_object()) {
            auto found = config.find("consentFlowUserGeography");
            if (found != config.end() && found->is_number_integer()) {
                const int value = found->get<int>();
                // Only 0 to 2 are cast to the enum. A 3, a -1, a missing field or a number with a
                // fraction leaves the geography Unknown.
                if (value >= 0 && value <= 2) reported = static_cast<ConsentFlowUserGeography>(value);
            }
        } else {
            loom::Log::Error("[max.privacy] the SDK's configuration is no JSON object: geography Unknown");
        }
        // Stored before the flowEnded check, so that even a late report lets the settings screen
        // offer the dialog.
        geography = reported;
        if (flowEnded) {
            CustomDebug::LogWarning("[max.privacy] the SDK reported after the start-up went on without it");
            return;
        }
        // The flow pauses here without End; the dialog's callback brings it to its ending.
        if (geography == ConsentFlowUserGeography::Gdpr && !IsFirstCmpPopupShown()) {
            ShowCmpWindow();
            return;
        }
        // Other ends with End(true), which grants consent without asking about vendors. Gdpr with
        // the dialog already shown, and Unknown, end with End(false), which asks the SDK about
        // each vendor.
        const bool other = geography == ConsentFlowUserGeography::Other;
        NextFrame([other](Flow& flow) { flow.End(other); });
    }

    void SdkTimedOut() {
        // The timer is not cancelled when the SDK reports, so it also fires in a normal run and
        // has to do nothing then.
        if (sdkReported || flowEnded) return;
        loom::Log::Warning("[max.privacy] the SDK did not report its initialisation within 10 s: going on without a "
                           "consent dialog, with the vendors' own consent");
        flowEnded = true;
        SetUserConsent(false);
        // Off whatever SetUserConsent returned, unlike in End, where its result decides.
        loom::Os::SetUsageAnalyticsEnabled(false);
        RaiseInit();
    }

    void ShowCmpWindow() {
        CustomDebug::Log(std::string("[max.privacy] Show cmp for existing user. Has supported cmp ") +
                         (sdk->HasSupportedCmp() ? "True" : "False"));
        // Only the start-up dialog opens a wait, since from the settings screen no start-up is
        // held up. The flag keeps a second call from opening another wait that OnCmpShowCallback
        // would not close.
        if (!isShowingFromSettings && !waitingForPlayer) {
            waitingForPlayer = true;
            General::PlayerAnswerWait::Begin();
        }
        std::weak_ptr<Flow> weak = weak_from_this();
        sdk->ShowCmpForExistingUser([weak](const std::optional<std::string>& error) {
            if (auto alive = weak.lock())
                alive->OnMain([error](Flow& flow) { flow.OnCmpShowCallback(error); });
        });
    }

    void OnCmpShowCallback(const std::optional<std::string>& error) {
        // Closes the wait as soon as the answer arrives, one frame before CmpEnding acts on it. A
        // dialog opened from the settings may have no wait to close.
        if (waitingForPlayer) {
            waitingForPlayer = false;
            General::PlayerAnswerWait::End();
        }
        NextFrame([error](Flow& flow) { flow.CmpEnding(error); });
    }

    // Gives text that is valid JSON for the log: JSON errors are written as they parse, and plain
    // text such as timeout becomes the quoted string "timeout".
    static std::string ErrorJson(const std::optional<std::string>& error) {
        if (!error) return "null";
        nlohmann::json parsed = loom::ParseOutsideJsonOrDiscarded(*error);
        return parsed.is_discarded() ? nlohmann::json(*error).dump() : parsed.dump();
    }

    void CmpEnding(const std::optional<std::string>& error) {
        if (isShowingFromSettings) {
            CustomDebug::Log("[max.privacy] CMP show callback from settings. Error: " + ErrorJson(error));
            // Cleared before End so that the next dialog is not taken for one from the settings.
            // End then passes the changed choice to the receivers; once start-up has completed,
            // RaiseInit has no callback left to run.
            isShowingFromSettings = false;
            SaveFirstCmpPopupShown();
            End(false);
            return;
        }
        if (error) {
            // The dialog comes again at the next start.
            CustomDebug::Log("[max.privacy] CMP show callback. Error: " + ErrorJson(error));
            End(false);
            return;
        }
        // A second successful answer to the start-up dialog is ignored, so consent is not handed
        // out twice. Failed answers do not set the flag.
        if (isUserConsentGranted) return;
        isUserConsentGranted = true;
        CustomDebug::Log("[max.privacy] CMP show callback. Error: null");
        SaveFirstCmpPopupShown();
        End(false);
    }

    static void SaveFirstCmpPopupShown() {
        // Saved at once: a run killed after the dialog does not show it again.
        General::CustomPlayerPrefs::SetBool(kFirstCmpPopupShownKey, true, true);
    }

    // Each listed receiver gets its own value: true under overrideConsent, otherwise the SDK's
    // answer for its vendor id. A missing or unusable id counts as a refusal, but the receiver is
    // still told, so that it does not keep an earlier consent.
    bool SetUserConsent(bool overrideConsent) {
        CustomDebug::Log("[service.privacy] SetUserConsent.");
        bool allGranted = true;
        bool anyReached = false;
        for (const std::string& name : settings.ConsentApiClasses) {
            const ConsentReceiver* receiver = receivers.Find(name);
            if (!receiver) {
                // An unknown name affects neither flag, so it does not turn the result to false by
                // itself.
                loom::Log::Warning("[service.privacy] no consent receiver named \"" + name + "\": skipped");
                continue;
            }
            bool value = true;
            if (!overrideConsent) {
                std::optional<std::string> vendorId = receiver->GetVendorId ? receiver->GetVendorId() : std::nullopt;
                CustomDebug::Log("[service.privacy] SetUserConsent classType:" + name +
                                 " vendorId:" + vendorId.value_or(""));
                if (!vendorId || vendorId->empty()) {
                    loom::Log::Error("Class " + name + " does not implement vendorID");
                    value = false;
                } else if (std::optional<int> id = WholeNumber(*vendorId)) {
                    // No answer from the SDK counts as a refusal.
                    value = sdk->GetAdditionalConsentStatus(*id).value_or(false);
                } else {
                    loom::Log::Error("[service.privacy] vendor id \"" + *vendorId + "\" of " + name +
                                     " is not a whole number: no consent");
                    value = false;
                }
            }
            if (receiver->SetUserConsent) {
                receiver->SetUserConsent(value);
                CustomDebug::Log("[service.privacy] SetUserConsent classType:" + name +
                                 " parameters:" + (value ? "True" : "False"));
                anyReached = true;
                // Only receivers that were really told count. With two receivers given true and
                // false, both are reached but allGranted becomes false, so the result is false.
                allGranted = allGranted && value;
            } else {
                loom::Log::Error("Class " + name + " does not implement static method SetUserConsent");
            }
        }
        CustomDebug::Log("[service.privacy] SetUserConsent End");
        // anyReached covers the empty case: with no names listed, or none found, allGranted is
        // still true, yet the result must not switch the analytics on.
        return anyReached && allGranted;
    }
};

MaxPrivacyService::MaxPrivacyService() : MaxPrivacyService(Context{}) {}

// Each empty field of the context falls back to the game's own object, so a caller can replace
// just one part. The clock is a raw pointer and must outlive the service.
MaxPrivacyService::MaxPrivacyService(Context context) : flow_(std::make_shared<Flow>()) {
    flow_->sdk = context.sdk ? context.sdk : QbMaxManager::Sdk();
    flow_->scheduler = context.scheduler ? context.scheduler : [] { return General::Scheduler::Instance(); };
    flow_->clock = context.clock ? context.clock : &General::IClock::Default();
    flow_->receivers = context.receivers ? std::move(*context.receivers) : ConsentReceivers::Shipped();
    flow_->settings = context.settings ? std::move(*context.settings) : QbMaxSettings::Instance();
}

MaxPrivacyService::~MaxPrivacyService() {
    // The events may outlive the service, so its handlers are taken off them. An open wait is
    // closed here because the dialog's callback will no longer find the Flow to do it.
    if (flow_->sdkHandler) flow_->sdk->OnSdkInitialized().Remove(flow_->sdkHandler);
    if (flow_->trackingHandler) Privacy::AtTrackingManager::OnAuthorizationStatusChange.Remove(flow_->trackingHandler);
    if (flow_->waitingForPlayer) General::PlayerAnswerWait::End();
}

void MaxPrivacyService::InitializeService(General::Ioc::IServiceContainer& container,
                                          CompleteCallback onCompleteCallback, ErrorCallback onErrorCallback) {
    CustomDebug::Log("[max.privacy] initialize");
    try {
        // The settings screen finds the consent window in the container.
        General::Ioc::CreateService<MaxPrivacyWindow>(container, Window())
            .BindTo<Abs::IPrivacyWindow>(General::Ioc::ServiceBindingOptions::None)
            .AsSingleton();
    } catch (const std::exception& error) {
        loom::Log::Warning(std::string("[max.privacy] the consent window is not offered: ") + error.what());
    }
    // An exception from the lookup or from Initialize fails the service, whereas a window that
    // cannot be registered above costs only a warning.
    try {
        // The popup texts service is looked up as the flow has it, but not used.
        (void)container.GetService<Abs::Privacy::IPrivacyPopupContentTexts>();
        // The lambda holds a plain this. It is stored in the Flow, which the service owns, and the
        // queued callbacks reach it only through weak pointers.
        Initialize([this, onCompleteCallback, onErrorCallback](PrivacyPluginResponse response) {
            if (response == PrivacyPluginResponse::AppInitializationAvailable) {
                if (onCompleteCallback) onCompleteCallback();
            } else if (onErrorCallback) {
                onErrorCallback(this, General::InitializationStatus::Failed);
            }
        });
    } catch (const std::exception& error) {
        loom::Log::Error(std::string("[max.privacy] the consent flow did not start: ") + error.what());
        if (onErrorCallback) onErrorCallback(this, General::InitializationStatus::Failed);
    }
}

void MaxPrivacyService::Initialize(InitCallback callback) {
    Flow& flow = *flow_;
    flow.onInitCallback = std::move(callback);
    std::weak_ptr<Flow> weak = flow_;
    // A second Initialize replaces the callback but does not subscribe again; otherwise each SDK
    // report would be handled twice.
    if (!flow.trackingHandler) {
        flow.trackingHandler = [weak](Abs::UserAuthorizationStatus status) {
            if (auto alive = weak.lock()) alive->isUserConsentAvailable = status == Abs::UserAuthorizationStatus::Authorized;
        };
        Privacy::AtTrackingManager::OnAuthorizationStatusChange.Add(flow.trackingHandler);
    }
    // Subscribed before InitializeSdk, so that a report made during that call is not missed.
    if (!flow.sdkHandler) {
        flow.sdkHandler = [weak](const std::string& configuration) {
            if (auto alive = weak.lock())
                alive->OnMain([configuration](Flow& f) { f.OnMaxSdkInitialized(configuration); });
        };
        flow.sdk->OnSdkInitialized().Add(flow.sdkHandler);
    }
    const auto& adapters = flow.settings.EnabledAdapters();
    // Data processing options are set only when this adapter is enabled; with LDU mode off, an
    // empty list is passed explicitly.
    if (std::find(adapters.begin(), adapters.end(), "FacebookAdapter") != adapters.end()) {
        if (flow.settings.IsLduModeEnabled)
            flow.sdk->SetDataProcessingOptions({"LDU"}, 1, 1000);
        else
            flow.sdk->SetDataProcessingOptions({}, std::nullopt, std::nullopt);
    }
    if (auto abTest = General::Services::AbTestService()) {
        try {
            auto data = abTest->GetTestData<Advertising::IInGameAdvertisingAbTestData>();
            // Keywords are optional: null data, an empty list or an exception leaves them unset
            // and the start goes on.
            if (data && !data->MaxWaterfallKeywords().empty()) flow.sdk->SetTargetingKeywords(data->MaxWaterfallKeywords());
        } catch (const std::exception& error) {
            loom::Log::Warning(std::string("[max.privacy] no waterfall keywords: ") + error.what());
        }
    }
    MaxUtils::Initialize();
    // The key, like the options and keywords above, is handed over before InitializeSdk starts the
    // SDK.
    flow.sdk->SetSdkKey(flow.settings.EffectiveSdkKey());
    flow.sdk->InitializeSdk();
    // The SDK gets a limited time to report; the dialog itself waits for the player.
    flow.clock->Schedule(flow.clock->Now() + kSdkInitializationLimit, [weak] {
        if (auto alive = weak.lock()) alive->OnMain([](Flow& f) { f.SdkTimedOut(); });
    });
}

ConsentFlowUserGeography MaxPrivacyService::UserGeography() const { return flow_->geography; }

bool MaxPrivacyService::IsCmpAvailableForUser() const { return flow_->geography == ConsentFlowUserGeography::Gdpr; }

void MaxPrivacyService::ShowCmpWindowFromSettings() {
    // Has to be set before the call: ShowCmpWindow reads it to skip the start-up wait, and
    // CmpEnding reads it to choose the ending.
    flow_->isShowingFromSettings = true;
    flow_->ShowCmpWindow();
}

// The lambdas work on the Flow and do not call the service's own methods, because the container
// may keep the window after the service is gone.
std::shared_ptr<MaxPrivacyWindow> MaxPrivacyService::Window() const {
    std::weak_ptr<Flow> weak = flow_;
    return std::make_shared<MaxPrivacyWindow>(
        [weak] {
            auto flow = weak.lock();
            return flow && flow->geography == ConsentFlowUserGeography::Gdpr;
        },
        [weak] {
            if (auto flow = weak.lock()) {
                flow->isShowingFromSettings = true;
                flow->ShowCmpWindow();
            }
        });
}

bool MaxPrivacyService::NeedToShowCMPWindowOnStart() const {
    // The same test that opens the dialog at start-up; false until the SDK has reported, as the
    // geography is still Unknown.
    return flow_->geography == ConsentFlowUserGeography::Gdpr && !IsFirstCmpPopupShown();
}

void MaxPrivacyService::LogVendorConsentStatus(int vendorId) const {
    std::optional<bool> status = flow_->sdk->GetAdditionalConsentStatus(vendorId);
    // Logs a missing answer as null, apart from a refusal, while SetUserConsent treats both as
    // false.
    CustomDebug::Log("[max.privacy] Vendor consent status: " +
                     std::string(status ? (*status ? "True" : "False") : "null"));
}

// Unlike End, a direct call leaves the engine's analytics and the start-up callback alone; the
// caller gets the result.
bool MaxPrivacyService::SetUserConsent(bool overrideConsent) { return flow_->SetUserConsent(overrideConsent); }

bool MaxPrivacyService::IsFirstCmpPopupShown() {
    // Without a stored value the answer is false, so a first run under the GDPR gets the dialog.
    return General::CustomPlayerPrefs::GetBool(kFirstCmpPopupShownKey, false);
}

void MaxPrivacyService::DisableEngineAnalyticsOnLoad() { loom::Os::SetUsageAnalyticsEnabled(false); }

}  // namespace Modules::Max
