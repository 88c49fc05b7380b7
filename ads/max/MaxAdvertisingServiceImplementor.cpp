/*
 * Serves banner, interstitial and rewarded ads through the mediation SDK. The service builds a
 * kind object for a format that is enabled and has a unit id, then subscribes to the SDK's ad
 * events; its handler matches format and unit and queues the JSON to that kind's Handle on the
 * main thread. Handle updates the load state and show flags and raises the respond, show, hide,
 * click or revenue notice. A failed load schedules the next Load after a growing delay, and the
 * end of a full-screen show loads the following ad. Callbacks that do not fit the current state
 * are logged and dropped.
 */
#include "ads/max/MaxAdvertisingServiceImplementor.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "ads/max/MaxUtils.h"
#include "ads/max/QbMaxManager.h"
#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"

namespace Modules::Max {

namespace {

using General::CustomDebug;
using Result = Advertising::AdActionResultType;
using Modules::General::Action;

// Rounds to the nearest millisecond instead of cutting off: 2.6 ms gives 3, while the ties 2.5 and
// 3.5 give 2 and 4.
std::int32_t WholeMilliseconds(General::IClock::Duration elapsed) {
    const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    return static_cast<std::int32_t>(std::nearbyint(ms));  // the default rounding: halves to even
}

// "message Info: detail" from the SDK's error JSON.
std::string ErrorText(const std::string& json) {
    nlohmann::json error = loom::ParseOutsideJsonOrDiscarded(json);
    // Text that cannot be parsed arrives as a discarded value, which is no object either, so both
    // cases end here and nothing is thrown.
    if (!error.is_object()) return "unreadable error";
    auto text = [&](const char* key) {
        auto found = error.find(key);
        return found != error.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    // A missing or non-string member counts as empty, so {"message": "No fill"} gives "No fill
    // Info: ".
    return text("message") + " Info: " + text("adLoadFailureInfo");
}

// Empty when the report is unreadable or names no network; the load is still reported as a success
// then.
std::string NetworkName(const std::string& json) {
    auto info = MaxUtils::ReadImpression(json);
    return info && info->networkName ? *info->networkName : std::string();
}

// Fills in only what the caller left empty. The scheduler is a function, so the instance is looked
// up at each use and not fixed here. The clock is a plain pointer: one that is passed in must
// outlive the service and its kinds.
MaxContext Completed(MaxContext context) {
    if (!context.sdk) context.sdk = QbMaxManager::Sdk();
    if (!context.scheduler) context.scheduler = [] { return General::Scheduler::Instance(); };
    if (!context.clock) context.clock = &General::IClock::Default();
    return context;
}

// The kind must be owned by a shared_ptr, or weak_from_this yields an empty pointer and the retry
// does nothing. Holding it weakly lets a kind be destroyed while its retry is pending.
template <class Kind>
void ScheduleRetry(Kind& kind, const MaxContext& context, float seconds) {
    std::weak_ptr<Kind> weak = kind.weak_from_this();
    context.scheduler()->CallMethodWithDelay(&kind, Action([weak] {
        if (auto alive = weak.lock()) alive->Load();
    }), seconds, false);
}

// Changes no state, so a handler can return through it and leave the kind exactly as it was before
// the callback.
void LogDropped(const char* kind, MaxAdCallback callback, const std::string& why) {
    CustomDebug::LogWarning(std::string("[max.ads] ") + kind + " " + ToString(callback) + " dropped: " + why);
}

// The paid impression's record, raised with the revenue as a float; an impression whose revenue is
// not a finite number is dropped.
void RaiseRevenue(Advertising::EventAdsImplementor& kind, const MaxContext& context, const std::string& unit,
                  const std::string& json, const char* logPrefix) {
    // The report is read before anything is raised, so an unusable one leaves no partial record.
    // The prefix may be null, as it is for banners, and then no revenue line is logged.
    auto info = MaxUtils::ReadImpression(json);
    if (!info || !info->revenue) {
        loom::Log::Error(std::string("[max.ads] revenue of ") + unit + " dropped: no finite revenue in the report");
        return;
    }
    if (logPrefix) CustomDebug::Log(std::string(logPrefix) + MaxUtils::InvariantGeneral(*info->revenue));
    // Read at the time of payment, because the country code stays empty until the SDK has reported
    // its configuration.
    const std::string country = context.sdk->ConfigurationCountryCode();
    const std::string record = MaxUtils::GetRevenueInfo(kind.GetAdModule(), *info, country,
                                                        context.sdk->UserSegmentName());
    kind.Invoke_OnImpressionDataReceive(record, unit, static_cast<float>(*info->revenue));
}

}  // namespace

// --- MaxUnitState ---

MaxUnitState::MaxUnitState(General::IClock& clock)
    : clock_(clock), requestDate_(clock.Now()), responseDate_(requestDate_) {}

// Starts a new load cycle: the previous ad no longer counts as available, and the request time
// becomes the base of ResponseDelay.
void MaxUnitState::Requested() {
    available = false;
    loading = true;
    requestDate_ = clock_.Now();
}

// Covers success and failure alike, so it leaves available alone; the Loaded branches set that
// themselves. The request time is kept, which lets ResponseDelay be read after this call.
void MaxUnitState::Responded() {
    loading = false;
    responseDate_ = clock_.Now();
}

// Two to the power of the attempt, capped at 6. The handlers raise the attempt before asking, so
// failures in a row wait 2, 4, 8, 16, 32 and 64 seconds, then 64 each time; a successful load
// starts again at 2.
float MaxUnitState::NextRetrySeconds() const { return std::ldexp(1.0f, std::min(6, retryAttempt)); }

std::int32_t MaxUnitState::ResponseDelay() const { return WholeMilliseconds(clock_.Now() - requestDate_); }

// Counts from the last load response, not from the show call, so it includes the time the ad lay
// ready. A new Load does not disturb it, since Requested moves only the request time.
std::int32_t MaxUnitState::ShowDelay() const { return WholeMilliseconds(clock_.Now() - responseDate_); }

// --- banner ---

MaxBannerModuleImplementor::MaxBannerModuleImplementor(MaxAdvertisingServiceImplementor* service,
                                                       const QbMaxSettings& settings, MaxContext context)
    : BannerModuleImplementor(service),
      BannerId(settings.BannerId),
      BannerPosition(settings.BannerPosition),
      BannerWidth(context.sdk->IsTablet() ? settings.TabletBannerWidth : settings.PhoneBannerWidth),
      BannerHeight(context.sdk->IsTablet() ? 90 : 50),
      service_(service),
      context_(std::move(context)),
      enableAdaptiveBanners_(settings.EnableAdaptiveBanners),
      forceBanners_(settings.ForceBanners),
      stopAutoRefreshOnExpand_(settings.ShouldStopAutoRefreshOnAdExpand),
      state_(*context_.clock) {}

// Also the retry path, so a failed banner gets its width and parameters again before it is
// created. Unlike the full-screen kinds it raises no requested notice.
void MaxBannerModuleImplementor::Load() {
    state_.Requested();
    CustomDebug::Log("[MaxBannerModuleImplementor - LoadBanner] " + BannerId);
    // With a width of 0 or less, none is passed to the SDK.
    if (BannerWidth > 0) context_.sdk->SetBannerWidth(BannerId, BannerWidth);
    // Extra parameters are passed as text, so the flags become the words "true" and "false".
    auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    context_.sdk->SetBannerExtraParameter(BannerId, "adaptive_banner", flag(enableAdaptiveBanners_));
    context_.sdk->SetBannerExtraParameter(BannerId, "force_banner", flag(forceBanners_));
    context_.sdk->SetBannerExtraParameter(BannerId, "should_stop_auto_refresh_on_ad_expand",
                                          flag(stopAutoRefreshOnExpand_));
    context_.sdk->CreateBanner(BannerId, BannerPosition);
}

// Success is reported right after the call, without waiting for the SDK: Handle treats Displayed
// and Hidden as foreign to banners, so no later callback would report it. The placement is not
// used.
void MaxBannerModuleImplementor::ShowBanner(const std::string&) {
    context_.sdk->ShowBanner(BannerId);
    Invoke_OnAdShow(Result::Success, state_.ShowDelay(), "", BannerId);
}

void MaxBannerModuleImplementor::HideBanner() {
    context_.sdk->HideBanner(BannerId);
    Invoke_OnAdHide(Result::Success, "", BannerId);
}

void MaxBannerModuleImplementor::Handle(MaxAdCallback callback, const std::string& json) {
    switch (callback) {
        case MaxAdCallback::Loaded:
            // The banner refreshes on its own: later loads of the created banner count too.
            state_.available = true;
            // The next failure then begins the waiting times anew at 2 seconds.
            state_.retryAttempt = 0;
            state_.Responded();
            Invoke_OnAdRespond(state_.ResponseDelay(), Result::Success, "", BannerId, NetworkName(json));
            break;
        case MaxAdCallback::LoadFailed:
            state_.Responded();
            ++state_.retryAttempt;
            // The attempt is already raised here, so the first failure waits 2 seconds and not 1.
            ScheduleRetry(*this, context_, state_.NextRetrySeconds());
            Invoke_OnAdRespond(state_.ResponseDelay(), Result::Error, ErrorText(json), BannerId, "");
            break;
        case MaxAdCallback::Clicked: Invoke_OnAdClick(BannerId); break;
        case MaxAdCallback::RevenuePaid: RaiseRevenue(*this, context_, BannerId, json, nullptr); break;
        default: LogDropped("banner", callback, "not a banner callback"); break;
    }
}

// --- interstitial ---

MaxInterstitialModuleImplementor::MaxInterstitialModuleImplementor(MaxAdvertisingServiceImplementor* service,
                                                                   const QbMaxSettings& settings, MaxContext context)
    : InterstitialModuleImplementor(service),
      InterstitialId(settings.InterstitialId),
      service_(service),
      context_(std::move(context)),
      state_(*context_.clock) {}

// Used for the first load, for retries and after each ended show. State is set before the SDK
// call, so an answer finds loading already true.
void MaxInterstitialModuleImplementor::Load() {
    state_.Requested();
    CustomDebug::Log("[MaxInterstitialModuleImplementor - LoadInterstitial] " + InterstitialId);
    context_.sdk->LoadInterstitial(InterstitialId);
    Invoke_OnAdRequested(InterstitialId);
}

// The two flags describe the show: showing_ alone waits for Displayed, both together mean the ad
// is on screen. They are set before the SDK call so that its callbacks meet the new show's state.
void MaxInterstitialModuleImplementor::ShowInterstitial(const std::string& placement) {
    showing_ = true;
    displayed_ = false;
    context_.sdk->ShowInterstitial(InterstitialId, placement);
}

void MaxInterstitialModuleImplementor::Handle(MaxAdCallback callback, const std::string& json) {
    switch (callback) {
        case MaxAdCallback::Loaded:
            // One answer counts per Load. Responded clears loading, so a repeated Loaded is
            // dropped here and listeners hear of the ad once.
            if (!state_.loading) return LogDropped("interstitial", callback, "no load in progress");
            state_.available = true;
            state_.retryAttempt = 0;
            state_.Responded();
            Invoke_OnAdRespond(state_.ResponseDelay(), Result::Success, "", InterstitialId, NetworkName(json));
            break;
        case MaxAdCallback::LoadFailed:
            // A second failure for the same Load would otherwise raise the attempt again and
            // schedule another retry beside the first.
            if (!state_.loading) return LogDropped("interstitial", callback, "no load in progress");
            state_.Responded();
            ++state_.retryAttempt;
            ScheduleRetry(*this, context_, state_.NextRetrySeconds());
            Invoke_OnAdRespond(state_.ResponseDelay(), Result::Error, ErrorText(json), InterstitialId, "");
            break;
        case MaxAdCallback::Displayed:
            // Only the first Displayed of a show is reported; a repeat finds displayed_ set, and
            // one after the end finds showing_ cleared.
            if (!showing_ || displayed_) return LogDropped("interstitial", callback, "no show waiting for it");
            displayed_ = true;
            Invoke_OnAdShow(Result::Success, state_.ShowDelay(), "", InterstitialId);
            break;
        case MaxAdCallback::DisplayFailed:
            if (!showing_) return LogDropped("interstitial", callback, "no show in progress");
            showing_ = false;
            // Loading comes before the notice, so listeners already find the used ad unavailable
            // and the next one requested. displayed_ is left untouched by Load and still tells
            // which notice is due.
            Load();
            if (displayed_) {
                // Failed after it was on screen: the show ends as closed.
                Invoke_OnAdHide(Result::Skip, "", InterstitialId);
            } else {
                Invoke_OnAdShow(Result::Error, state_.ShowDelay(), ErrorText(json), InterstitialId);
            }
            break;
        case MaxAdCallback::Hidden:
            if (!showing_) return LogDropped("interstitial", callback, "no show in progress");
            // Cleared first, so a second Hidden or a late DisplayFailed is dropped and a show ends
            // once.
            showing_ = false;
            Load();
            Invoke_OnAdHide(Result::Skip, "", InterstitialId);
            break;
        case MaxAdCallback::Clicked: Invoke_OnAdClick(InterstitialId); break;
        // Needs no show in progress: revenue and clicks are passed on whether they come before or
        // after Hidden.
        case MaxAdCallback::RevenuePaid:
            RaiseRevenue(*this, context_, InterstitialId, json, "---> Inter1 revenue paid ");
            break;
        default: LogDropped("interstitial", callback, "not an interstitial callback"); break;
    }
}

// --- rewarded ---

MaxRewardedAdModuleImplementor::MaxRewardedAdModuleImplementor(MaxAdvertisingServiceImplementor* service,
                                                               const QbMaxSettings& settings, MaxContext context)
    : RewardedVideoModuleImplementor(service),
      RewardedId(settings.RewardedId),
      service_(service),
      context_(std::move(context)),
      state_(*context_.clock) {}

void MaxRewardedAdModuleImplementor::Load() {
    state_.Requested();
    context_.sdk->LoadRewardedAd(RewardedId);
    Invoke_OnAdRequested(RewardedId);
}

// The reward flag is cleared here and not at the end of a show, because EndShow and GuardResult
// still read it. A reward therefore never carries over into the next show.
void MaxRewardedAdModuleImplementor::ShowVideo(const std::string& placement) {
    CustomDebug::Log("[MaxRewardedAdModuleImplementor - ShowVideo] " + RewardedId);
    isWatched = false;
    showing_ = true;
    displayed_ = false;
    context_.sdk->ShowRewardedAd(RewardedId, placement);
}

// Without a reward this answers Error, whereas a show that ends through EndShow answers Skip.
Advertising::AdActionResultType MaxRewardedAdModuleImplementor::GuardResult() const {
    return isWatched ? Result::Success : Result::Error;
}

// Shared by Hidden and by a display failure after the ad was on screen, so a reward already
// received counts in both.
void MaxRewardedAdModuleImplementor::EndShow(const char* why) {
    showing_ = false;
    // Load leaves isWatched as it is, so the log and the result below still describe the show that
    // just ended.
    Load();
    CustomDebug::Log(std::string("[max.ads] rewarded show ended: ") + why + (isWatched ? ", rewarded" : ", no reward"));
    // The result is reported when the ad is off the screen, paid when the reward came first.
    Invoke_OnAdHide(isWatched ? Result::Success : Result::Skip, "", RewardedId);
}

void MaxRewardedAdModuleImplementor::Handle(MaxAdCallback callback, const std::string& json) {
    switch (callback) {
        case MaxAdCallback::Loaded:
            // As for interstitials, the first answer to a Load clears loading and further ones are
            // dropped.
            if (!state_.loading) return LogDropped("rewarded", callback, "no load in progress");
            state_.available = true;
            state_.retryAttempt = 0;
            state_.Responded();
            Invoke_OnAdRespond(state_.ResponseDelay(), Result::Success, "", RewardedId, NetworkName(json));
            break;
        case MaxAdCallback::LoadFailed:
            if (!state_.loading) return LogDropped("rewarded", callback, "no load in progress");
            state_.Responded();
            ++state_.retryAttempt;
            ScheduleRetry(*this, context_, state_.NextRetrySeconds());
            Invoke_OnAdRespond(state_.ResponseDelay(), Result::Error, ErrorText(json), RewardedId, "");
            break;
        case MaxAdCallback::Displayed:
            if (!showing_ || displayed_) return LogDropped("rewarded", callback, "no show waiting for it");
            displayed_ = true;
            Invoke_OnAdShow(Result::Success, state_.ShowDelay(), "", RewardedId);
            break;
        case MaxAdCallback::DisplayFailed:
            if (!showing_) return LogDropped("rewarded", callback, "no show in progress");
            // Once Displayed was reported, the show has to end with a hide notice; a second show
            // result would contradict the first.
            if (displayed_) return EndShow("display failed after the display");
            showing_ = false;
            Load();
            Invoke_OnAdShow(Result::Error, state_.ShowDelay(), ErrorText(json), RewardedId);
            break;
        case MaxAdCallback::RewardReceived:
            // The reward is only noted here and paid out by EndShow. It has to arrive while the
            // show is open: after Hidden it is dropped.
            if (!showing_) return LogDropped("rewarded", callback, "no show in progress");
            if (isWatched) return LogDropped("rewarded", callback, "reward already received");
            isWatched = true;
            break;
        case MaxAdCallback::Hidden:
            if (!showing_) return LogDropped("rewarded", callback, "no show in progress");
            EndShow("hidden");
            break;
        case MaxAdCallback::Clicked: Invoke_OnAdClick(RewardedId); break;
        case MaxAdCallback::RevenuePaid: RaiseRevenue(*this, context_, RewardedId, json, "---> Rewarded1 revenue "); break;
    }
}

// --- the service ---

MaxAdvertisingServiceImplementor::MaxAdvertisingServiceImplementor()
    : MaxAdvertisingServiceImplementor(QbMaxSettings::DoesInstanceExist()
                                           ? std::optional<QbMaxSettings>(QbMaxSettings::Instance())
                                           : std::nullopt,
                                       MaxContext{}) {}

// Without settings the object still exists, but with no kinds and no subscription, and Initialize
// then reports Failed. The context is completed first because the kinds copy it.
MaxAdvertisingServiceImplementor::MaxAdvertisingServiceImplementor(std::optional<QbMaxSettings> settings,
                                                                   MaxContext context)
    : settings_(std::move(settings)), context_(Completed(std::move(context))) {
    if (!settings_) {
        loom::Log::Error("[MaxAdvertisingServiceImplementor] Need QbMaxSettings to init Max");
        return;
    }
    const QbMaxSettings& s = *settings_;
    // A kind that is switched off or has no unit id stays null; Subscribe and Initialize rely on
    // that to pass over it. The kinds receive a plain pointer to this service, which does not keep
    // it alive.
    if (s.IsBannerEnabled && !s.BannerId.empty()) {
        banner_ = std::make_shared<MaxBannerModuleImplementor>(this, s, context_);
        supported_.push_back(banner_);
    }
    if (s.IsInterstitialEnabled && !s.InterstitialId.empty()) {
        interstitial_ = std::make_shared<MaxInterstitialModuleImplementor>(this, s, context_);
        supported_.push_back(interstitial_);
    }
    if (s.IsRewardedEnabled && !s.RewardedId.empty()) {
        rewarded_ = std::make_shared<MaxRewardedAdModuleImplementor>(this, s, context_);
        supported_.push_back(rewarded_);
    }
    Subscribe();
}

MaxAdvertisingServiceImplementor::~MaxAdvertisingServiceImplementor() {
    // The handler is empty when no kind was created, as Subscribe returns early then.
    if (sdkHandler_) context_.sdk->OnAdEvent().Remove(sdkHandler_);
}

void MaxAdvertisingServiceImplementor::Subscribe() {
    if (supported_.empty()) return;
    // Local weak copies keep the handler free of any pointer to the service, so a callback running
    // on another thread during destruction does not reach into it.
    std::weak_ptr<MaxBannerModuleImplementor> banner = banner_;
    std::weak_ptr<MaxInterstitialModuleImplementor> interstitial = interstitial_;
    std::weak_ptr<MaxRewardedAdModuleImplementor> rewarded = rewarded_;
    auto scheduler = context_.scheduler;
    // On the SDK's thread: only finds the kind and hops to the main thread.
    sdkHandler_ = IMaxSdk::AdEvent::Handler([=](MaxAdFormat format, MaxAdCallback callback, const std::string& unit,
                                                const std::string& json) {
        std::shared_ptr<MaxKindImplementor> kind;
        if (format == MaxAdFormat::Banner) kind = banner.lock();
        if (format == MaxAdFormat::Interstitial) kind = interstitial.lock();
        if (format == MaxAdFormat::Rewarded) kind = rewarded.lock();
        // Also catches a disabled kind, a destroyed one and an unknown format, since the pointer
        // is null in each case.
        if (!kind || kind->AdUnitId() != unit) {
            LogDropped("callback", callback, "unit \"" + unit + "\" is not served here");
            return;
        }
        // The kind may be gone before the queued action runs, so it is locked again there. The
        // JSON is captured by copy because the reference is good only during the callback. Handle
        // takes no lock, so Load and the show calls belong on the main thread too.
        std::weak_ptr<MaxKindImplementor> weak = kind;
        scheduler()->CallMethodFromMainThread(kind.get(), Action([weak, callback, json] {
            if (auto alive = weak.lock()) alive->Handle(callback, json);
        }));
    });
    // Done in the constructor, so the handler is in place before Initialize sends the first loads.
    context_.sdk->OnAdEvent().Add(sdkHandler_);
}

// Does not look at the settings or the kinds, so it can be called before Initialize.
void MaxAdvertisingServiceImplementor::SetUserConsent(bool isConsentAvailable) {
    CustomDebug::Log(std::string("[SetUserConsent] MaxAdvertisingServiceImplementor isConsentAvailable: ") +
                     (isConsentAvailable ? "True" : "False"));
    QbMaxManager::SetUserConsent(isConsentAvailable);
    context_.sdk->SetHasUserConsent(isConsentAvailable);
}

// Raises one status per call. Success means the loads were requested, not that an ad is ready;
// that comes later as respond notices. With settings and a key but no kind enabled, it is still
// Success.
void MaxAdvertisingServiceImplementor::Initialize() {
    CustomDebug::Log("[max.ads] initialize");
    if (!settings_) {
        loom::Log::Error("[MaxAdvertisingServiceImplementor - Initialize] Need QbMaxSettings asset to init Max");
        onServiceInitialized_.Invoke(this, General::InitializationStatus::Failed);
        return;
    }
    // Checked before any load, so a missing key leaves the kinds without a request or a retry.
    if (settings_->EffectiveSdkKey().empty()) {
        loom::Log::Error("[MaxAdvertisingServiceImplementor - Initialize] no SdkKey specified in QbMaxSettings");
        onServiceInitialized_.Invoke(this, General::InitializationStatus::Failed);
        return;
    }
    if (interstitial_) interstitial_->Load();
    if (rewarded_) rewarded_->Load();
    if (banner_) banner_->Load();
    onServiceInitialized_.Invoke(this, General::InitializationStatus::Success);
}

}  // namespace Modules::Max
