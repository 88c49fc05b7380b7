/*
 * Turns the notices of ad services into one request-and-answer flow per ad kind. Initialize
 * subscribes to the services, and the handlers post their work to the scheduler, if there is one,
 * before touching the service list, the showing flag or the pending callback. A full-screen show
 * scans the started services, records the request through Accept and then calls the network; a
 * show error, a hide or the guard timer ends it and completes the callback. Banners run without
 * the guard and are answered by the show notice, while cross-promotion adds a show counter kept in
 * preferences. A controller must be owned by a shared_ptr before Initialize, because the handlers
 * reach it through weak_from_this.
 */
#include "ads/controllers/AdControllers.h"

#include <chrono>

#include "core/runtime/Scheduler.h"
#include "engine/os/Log.h"
#include "engine/prefs/Preferences.h"

namespace Modules::Advertising {

using General::InitializationStatus;
using General::Abstraction::ToString;

namespace {

// A clock given in the context wins over the system clock, so the daily counter can run on
// supplied time.
std::int64_t UnixSecondsNow(const AdControllerContext& context) {
    if (context.unixSeconds) return context.unixSeconds();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Accepts a null service and prints "?" for it, because the notice handlers log without testing
// the pointer first.
std::string Describe(IAdvertisingService* service, const char* notice, AdModule module) {
    return "[AdvertisingController] " + (service ? service->ServiceName() : std::string("?")) + " " + notice + " " +
           ToString(module);
}

}  // namespace

AdvertisingController::AdvertisingController(AdModule module, AdControllerContext context)
    : module_(module), context_(std::move(context)) {}

bool AdvertisingController::IsCrossPromoService(IAdvertisingService* service) {
    return service && service->ServiceName() == "crosspromo";
}

// The element returned has passed Serves, so it is of the kind's implementor type. The
// static_casts in IsReady and the show methods rest on that. Null means the service does not offer
// this kind.
std::shared_ptr<EventAdsImplementor> AdvertisingController::FirstElementOf(const IAdvertisingService& service) const {
    for (const auto& element : service.SupportedAdsModules())
        if (Serves(element)) return std::dynamic_pointer_cast<EventAdsImplementor>(element);
    return nullptr;
}

// Call it once: a second call would add a second set of handlers and every notice would be handled
// twice. The tracker must not be null, as the notice handlers use it without a test. A service is
// only subscribed to here; it becomes usable when ServiceStarted lists it.
void AdvertisingController::Initialize(const std::vector<std::shared_ptr<IAdvertisingService>>& services,
                                       std::shared_ptr<AdAnalyticsTracker> tracker) {
    analyticsTracker_ = std::move(tracker);
    scheduler_ = context_.scheduler ? context_.scheduler() : General::Scheduler::Instance();
    // This is empty unless a shared_ptr already owns the controller, and then every handler below
    // would do nothing.
    std::weak_ptr<AdvertisingController> weak = weak_from_this();
    for (const auto& service : services) {
        if (!service) continue;
        std::shared_ptr<EventAdsImplementor> element = FirstElementOf(*service);
        if (!element) continue;
        // The service's own event must not own the service.
        std::weak_ptr<IAdvertisingService> weakService = service;
        service->OnServiceInitialized() += [weak, weakService](General::IInitializable*, InitializationStatus status) {
            if (auto self = weak.lock())
                self->Post([weakService, status](AdvertisingController& c) {
                    if (auto started = weakService.lock()) c.ServiceStarted(started, status);
                });
        };
        // The posted work holds its own copy of the ad id, since the reference may be gone when it
        // runs. The placement is read at that later moment, not when the click was raised.
        element->OnAdClick() += [weak](IAdvertisingService* s, AdModule, const std::string& adId) {
            if (auto self = weak.lock())
                self->Post([s, adId](AdvertisingController& c) {
                    // Clicks on cross-promotion ads stay out of the tracker but are still logged
                    // and relayed.
                    if (!IsCrossPromoService(s) && s)
                        c.analyticsTracker_->SendAdClick(*s, c.module_, adId, c.advertisingPlacement_);
                    loom::Log::Debug(Describe(s, "click", c.module_) + " " + adId);
                    if (c.onAdClick_.HasHandlers()) c.onAdClick_(c.module_, adId, c.advertisingPlacement_);
                });
        };
        element->OnAdShow() += [weak](IAdvertisingService* s, AdModule, AdActionResultType result, std::int32_t delay,
                                      const std::string& error, const std::string& adId) {
            // Capturing by value copies the strings behind the references, so they outlive the
            // notice that brought them.
            if (auto self = weak.lock())
                self->Post([=](AdvertisingController& c) { c.HandleShow(s, result, delay, error, adId); });
        };
        element->OnAdHide() += [weak](IAdvertisingService* s, AdModule, AdActionResultType result,
                                      const std::string& error, const std::string& adId) {
            if (auto self = weak.lock())
                self->Post([=](AdvertisingController& c) { c.HandleHide(s, result, error, adId); });
        };
        // An expiry is tracked and logged only; the service stays in the list, and the next scan
        // asks it again whether it is ready.
        element->OnAdExpire() += [weak](IAdvertisingService* s, AdModule, std::int32_t delay, const std::string& adId) {
            if (auto self = weak.lock())
                self->Post([=](AdvertisingController& c) {
                    if (s) c.analyticsTracker_->SendAdExpire(*s, c.module_, delay, adId);
                    loom::Log::Debug(Describe(s, "expire", c.module_) + " " + adId);
                });
        };
        element->OnAdRequested() += [weak](IAdvertisingService* s, AdModule, const std::string& adId) {
            if (auto self = weak.lock())
                self->Post([=](AdvertisingController& c) {
                    if (s) c.analyticsTracker_->SendAdRequested(*s, c.module_, adId);
                    loom::Log::Debug(Describe(s, "request", c.module_) + " " + adId);
                    if (c.onAdRequested_.HasHandlers()) c.onAdRequested_(c.module_, adId, c.advertisingPlacement_);
                });
        };
        element->OnAdRespond() += [weak](IAdvertisingService* s, AdModule, std::int32_t delay,
                                         AdActionResultType result, const std::string& error,
                                         const std::string& adId, const std::string& networkName) {
            if (auto self = weak.lock())
                self->Post([=](AdvertisingController& c) { c.HandleRespond(s, delay, result, error, adId, networkName); });
        };
        element->OnImpressionDataReceive() += [weak](IAdvertisingService* s, AdModule, const std::string& json,
                                                     const std::string& adId, float revenue) {
            if (auto self = weak.lock())
                self->Post([=](AdvertisingController& c) {
                    if (s) c.analyticsTracker_->SendImpressionDataReceive(*s, c.module_, json, adId, revenue);
                    loom::Log::Debug(Describe(s, "impression", c.module_) + " " + adId);
                });
        };
    }
}

// Queued work holds the controller weakly, so it is dropped if the controller dies first. Once
// locked, the strong reference lasts for the whole of the work, so a listener that releases the
// controller cannot destroy it midway.
void AdvertisingController::Post(std::function<void(AdvertisingController&)> work) {
    std::weak_ptr<AdvertisingController> weak = weak_from_this();
    if (!scheduler_) {
        loom::Log::Warning("[AdvertisingController] no scheduler: a notice is handled on the thread that raised it");
        if (auto self = weak.lock()) work(*self);
        return;
    }
    scheduler_->CallMethodFromMainThread(this, General::Action([weak, work = std::move(work)] {
                                             if (auto self = weak.lock()) work(*self);
                                         }));
}

// Services are listed in the order in which their Success arrives, and Scan asks them in that
// order. If A and B were passed to Initialize and B succeeds first, B is asked first.
void AdvertisingController::ServiceStarted(const std::shared_ptr<IAdvertisingService>& service,
                                           InitializationStatus status) {
    if (status != InitializationStatus::Success) return;
    // A repeated Success must not list the service twice.
    for (const auto& info : advertisingServiceInfos_)
        if (info.advertisingService == service) return;
    // The unit id stays empty until a successful load names it. Growing the vector can move its
    // entries, so a pointer to an entry must not be kept across this call.
    if (auto element = FirstElementOf(*service)) advertisingServiceInfos_.push_back({service, element, {}});
}

void AdvertisingController::HandleRespond(IAdvertisingService* service, std::int32_t delay, AdActionResultType result,
                                          const std::string& error, const std::string& adId,
                                          const std::string& networkName) {
    // Only a successful load changes the unit id. After a failed one the previous id stays, and
    // IsCurrent goes on matching against it.
    if (result == AdActionResultType::Success)
        for (auto& info : advertisingServiceInfos_)
            if (info.advertisingService.get() == service) {
                info.unitId = adId;
                break;
            }
    if (service && !IsCrossPromoService(service))
        analyticsTracker_->SendAdRespond(*service, module_, delay, result, error, adId);
    loom::Log::Debug(Describe(service, "load response", module_) + " " + ToString(result) + " " + adId + " " + error);
    if (onAdRespond_.HasHandlers()) onAdRespond_(module_, delay, result, error, adId, networkName);
}

// Sorts out late or foreign notices. With the recorded unit "u1", a notice for "u2" is refused,
// while one with an empty ad id is accepted, as is any id while no unit is recorded. A null
// service is refused too, since no listed entry holds one.
bool AdvertisingController::IsCurrent(IAdvertisingService* service, const std::string& adId) const {
    // Either sign of a request is enough: HideAd clears the flag but keeps the show's callback,
    // and the network's later hide still has to reach it.
    if (!isShowing_ && !advertisingResultCallback_) return false;
    if (service != showingService_) return false;
    for (const auto& info : advertisingServiceInfos_)
        if (info.advertisingService.get() == service)
            return adId.empty() || info.unitId.empty() || info.unitId == adId;
    return false;
}

void AdvertisingController::HandleShow(IAdvertisingService* service, AdActionResultType result, std::int32_t delay,
                                       const std::string& error, const std::string& adId) {
    // Tracking comes before the IsCurrent test, so a show that belongs to no request is still
    // reported.
    if (service && !IsCrossPromoService(service))
        analyticsTracker_->SendAdShow(*service, module_, result, delay, error, adId, advertisingPlacement_);
    loom::Log::Debug(Describe(service, "show", module_) + " " + ToString(result) + " " + adId + " " + error);
    if (!IsCurrent(service, adId)) {
        loom::Log::Info(Describe(service, "show", module_) + " of " + adId + " belongs to no request in progress");
        return;
    }
    if (result == AdActionResultType::Error) {
        // The request is cleared before the callback runs, so the callback finds the kind idle and
        // may ask for another show.
        isShowing_ = false;
        showingService_ = nullptr;
        StopGuard();
        Complete(AdActionResultType::Error);
        if (onAdShow_.HasHandlers()) onAdShow_(module_, result, delay, error, adId, advertisingPlacement_);
        return;
    }
    // Each accepted notice starts the wait afresh, so the guard measures silence since the last
    // notice, not the length of the whole show.
    RestartGuard();
    // A repeated show notice for the same request extends the guard but is not relayed again.
    if (showRelayed_) return;
    showRelayed_ = true;
    if (onAdShow_.HasHandlers()) onAdShow_(module_, result, delay, error, adId, advertisingPlacement_);
}

// The result the network gives with the hide is what the caller of the show receives, so this is
// the normal end of a full-screen request.
void AdvertisingController::HandleHide(IAdvertisingService* service, AdActionResultType result,
                                       const std::string& error, const std::string& adId) {
    loom::Log::Debug(Describe(service, "hide", module_) + " " + ToString(result) + " " + adId + " " + error);
    if (!IsCurrent(service, adId)) {
        loom::Log::Info(Describe(service, "hide", module_) + " of " + adId + " belongs to no request in progress");
        return;
    }
    // Listeners and the callback both see the kind as idle. With no showing service left, a second
    // hide for the same ad fails IsCurrent and cannot complete anything again.
    isShowing_ = false;
    showingService_ = nullptr;
    StopGuard();
    if (onAdHide_.HasHandlers()) onAdHide_(module_, result, error, adId);
    Complete(result);
}

// Must run before the network's show call. Without a scheduler a notice can be handled inside that
// call, and IsCurrent would refuse it if the request were not yet recorded.
void AdvertisingController::Accept(const AdvertisingServiceInfo& info, const std::string& placement,
                                   AdResultCallback callback) {
    advertisingPlacement_ = placement;
    advertisingResultCallback_ = std::move(callback);
    isShowing_ = true;
    showingService_ = info.advertisingService.get();
    showRelayed_ = false;
    RestartGuard();
}

void AdvertisingController::Complete(AdActionResultType result) {
    // The callback is taken out before it is called, so one that starts a new show can store its
    // own callback without having it erased afterwards. The explicit null is needed because a
    // moved-from std::function has no specified content.
    AdResultCallback callback = std::move(advertisingResultCallback_);
    advertisingResultCallback_ = nullptr;
    if (callback) callback(result);
}

void AdvertisingController::RestartGuard() {
    // Timers are not cancelled; they are outdated by number. If Accept sets generation 5 and the
    // show notice sets 6, the timer of 5 finds 6 when it fires and does nothing. Counting up
    // before the test below also outdates earlier timers when the guard is switched off.
    const std::uint64_t generation = ++guardGeneration_;
    if (context_.showGuardSeconds <= 0.0f) return;
    General::IClock& clock = context_.clock ? *context_.clock : General::IClock::Default();
    // Going through double keeps fractions, so 0.5 s does not become 0 on a clock with finer
    // ticks.
    const auto due = clock.Now() + std::chrono::duration_cast<General::IClock::Duration>(
                                       std::chrono::duration<double>(context_.showGuardSeconds));
    std::weak_ptr<AdvertisingController> weak = weak_from_this();
    // The timer only posts, so the generation is compared in the same queue as the notices and
    // sees those handled before it.
    clock.Schedule(due, [weak, generation] {
        if (auto self = weak.lock())
            self->Post([generation](AdvertisingController& c) { c.GuardFired(generation); });
    });
}

void AdvertisingController::GuardFired(std::uint64_t generation) {
    if (generation != guardGeneration_ || (!isShowing_ && !advertisingResultCallback_)) return;
    // Error stands unless the showing service is found in the list; then its implementor decides
    // how a silent show ends.
    AdActionResultType result = AdActionResultType::Error;
    for (const auto& info : advertisingServiceInfos_)
        if (info.advertisingService.get() == showingService_ && info.controlledElement)
            result = info.controlledElement->GuardResult();
    loom::Log::Warning("[AdvertisingController] " + ToString(module_) + " at " + advertisingPlacement_ +
                       ": no notice from the network for " + std::to_string(context_.showGuardSeconds) +
                       " s, closed as " + ToString(result));
    isShowing_ = false;
    showingService_ = nullptr;
    // Outdates this guard, as StopGuard does. A late hide from the network is then refused by
    // IsCurrent, because no service is marked as showing.
    ++guardGeneration_;
    // The error and ad id are empty because no notice supplied them.
    if (onAdHide_.HasHandlers()) onAdHide_(module_, result, "", "");
    Complete(result);
}

// Stops at the first ready service: with A not ready and B ready, B is found and C is not asked.
// If none is ready, the last one is handed out with false, so a failed check can still name a
// service. An empty list gives null.
bool AdvertisingController::Scan(const std::string& placement, const AdvertisingServiceInfo** found) const {
    const AdvertisingServiceInfo* last = nullptr;
    bool ready = false;
    for (const auto& info : advertisingServiceInfos_) {
        last = &info;
        if (IsReady(*info.controlledElement, placement)) {
            ready = true;
            break;
        }
    }
    if (found) *found = last;
    return ready;
}

void AdvertisingController::SendAdAvailabilityCheck(const std::string& placement, bool available,
                                                    const AdvertisingServiceInfo* info,
                                                    const std::string& errorDescription) {
    // The tracker is null until Initialize has run, and an empty scan gives no info.
    if (!info || !analyticsTracker_) return;
    analyticsTracker_->SendAdAvailabilityCheck(*info->advertisingService, info->controlledElement->GetAdModule(),
                                               available, placement, errorDescription);
}

// Full-screen kinds.

bool FullScreenAdController::IsAdAvailable(const AdvertisingServiceInfo** found) const { return Scan({}, found); }

// The pointer leads into the service list, so use it at once: a service that starts later can move
// the entries.
const AdvertisingServiceInfo* FullScreenAdController::FindService() const {
    const AdvertisingServiceInfo* found = nullptr;
    Scan({}, &found);
    return found;
}

// Scans even while an ad is showing, so that the refusal can name a service. A refused request
// gets NotAvailable at once and leaves the running show's callback and placement untouched.
void FullScreenAdController::ShowAd(const std::string& placement, AdResultCallback callback) {
    const AdvertisingServiceInfo* found = nullptr;
    const bool ready = Scan(placement, &found);
    std::string error;
    if (isShowing_) {
        error = "AdIsShowing";
    } else if (advertisingServiceInfos_.empty()) {
        SendAdAvailabilityCheck(placement, false, found, "NoAdServiceAvailable");
        if (callback) callback(AdActionResultType::NotAvailable);
        return;
    } else if (ready) {
        // A reference of its own keeps the implementor usable during ShowOn, when a notice handled
        // at once could grow the list and move the found entry.
        std::shared_ptr<EventAdsImplementor> element = found->controlledElement;
        Accept(*found, placement, std::move(callback));
        SendAdAvailabilityCheck(placement, true, found, "");
        ShowOn(*element, placement);
        return;
    } else {
        // With a last load error of "no fill" the text becomes "NoAdAvailable_no fill"; without a
        // provider it ends at the underscore.
        error = "NoAdAvailable_" + (context_.lastAdRequestError ? context_.lastAdRequestError(module_) : std::string());
    }
    SendAdAvailabilityCheck(placement, false, found, error);
    // Reached by both refusals, the one for a running show and the one for nothing ready, but not
    // by an accepted show.
    if (analyticsTracker_) analyticsTracker_->UpdateAdCounterByModule(module_);
    if (callback) callback(AdActionResultType::NotAvailable);
}

// The callback passed here belongs to this call alone. The one given to ShowAd stays pending.
void FullScreenAdController::HideAd(AdResultCallback callback) {
    isShowing_ = false;
    if (callback) callback(AdActionResultType::Error);
    loom::Log::Warning(module_ == AdModule::Interstitial ? "HideInterstitial method for IInterstitial not implemented"
                                                         : "HideRewardedVideo method for IRewardedVideo not implemented");
}

// A failed cast gives null and so false, which keeps elements of other kinds, and null ones, out
// of the list.
bool InterstitialController::Serves(const std::shared_ptr<IEventAds>& element) const {
    return static_cast<bool>(std::dynamic_pointer_cast<InterstitialModuleImplementor>(element));
}
// Readiness does not depend on the placement. The cast relies on Serves having admitted the
// element.
bool InterstitialController::IsReady(EventAdsImplementor& element, const std::string&) const {
    return static_cast<InterstitialModuleImplementor&>(element).IsInterstitialAvailable();
}
void InterstitialController::ShowOn(EventAdsImplementor& element, const std::string& placement) {
    static_cast<InterstitialModuleImplementor&>(element).ShowInterstitial(placement);
}

bool RewardedVideoController::Serves(const std::shared_ptr<IEventAds>& element) const {
    return static_cast<bool>(std::dynamic_pointer_cast<RewardedVideoModuleImplementor>(element));
}
// As with interstitials, the placement plays no part in readiness.
bool RewardedVideoController::IsReady(EventAdsImplementor& element, const std::string&) const {
    return static_cast<RewardedVideoModuleImplementor&>(element).IsVideoAvailable();
}
void RewardedVideoController::ShowOn(EventAdsImplementor& element, const std::string& placement) {
    static_cast<RewardedVideoModuleImplementor&>(element).ShowVideo(placement);
}

// Banners.

bool BannerController::Serves(const std::shared_ptr<IEventAds>& element) const {
    return static_cast<bool>(std::dynamic_pointer_cast<BannerModuleImplementor>(element));
}
bool BannerController::IsReady(EventAdsImplementor& element, const std::string&) const {
    return static_cast<BannerModuleImplementor&>(element).IsBannerAvailable();
}

// Unlike Scan, this reports a check for each service it asks: with A not ready and B ready, the
// tracker gets false for A and true for B. When none is ready, the found info is null, not the
// last one asked.
bool BannerController::IsBannerAvailable(const std::string& placement, const AdvertisingServiceInfo** found) const {
    for (const auto& info : advertisingServiceInfos_) {
        const bool ready = IsReady(*info.controlledElement, placement);
        if (analyticsTracker_)
            analyticsTracker_->SendAdAvailabilityCheck(*info.advertisingService, module_, ready, placement, "");
        if (ready) {
            if (found) *found = &info;
            return true;
        }
    }
    if (found) *found = nullptr;
    return false;
}

void BannerController::ShowBanner(const std::string& placement, AdResultCallback callback) {
    // An empty placement keeps the one set before, which is "EMPTY_PLACEMENT" until something
    // changes it.
    if (!placement.empty()) advertisingPlacement_ = placement;
    ShowBanner(std::move(callback));
}

void BannerController::ShowBanner(AdResultCallback callback) {
    // A banner already showing counts as success: the network is not called again, and an earlier
    // callback still waiting is kept.
    if (isShowing_) {
        if (callback) callback(AdActionResultType::Success);
        return;
    }
    const AdvertisingServiceInfo* found = nullptr;
    if (!advertisingServiceInfos_.empty() && IsBannerAvailable(advertisingPlacement_, &found)) {
        // The request is recorded before the network is called, since its show notice may be
        // handled inside that call. No guard is started here, so the callback waits for the show
        // notice.
        advertisingResultCallback_ = std::move(callback);
        isShowing_ = true;
        activeBanner_ = found->controlledElement;
        showingService_ = found->advertisingService.get();
        static_cast<BannerModuleImplementor&>(*activeBanner_).ShowBanner(advertisingPlacement_);
        return;
    }
    if (callback) callback(AdActionResultType::NotAvailable);
}

void BannerController::HideBanner(AdResultCallback callback) {
    if (isShowing_) {
        // SetIsShowing can raise the flag without a banner being stored, and then there is nothing
        // to hide.
        if (!activeBanner_) {
            if (callback) callback(AdActionResultType::Error);
            loom::Log::Warning("No active banner showing");
            return;
        }
        isShowing_ = false;
        static_cast<BannerModuleImplementor&>(*activeBanner_).HideBanner();
        activeBanner_.reset();
    }
    // Hiding when nothing shows also answers Success, so callers need not ask first.
    if (callback) callback(AdActionResultType::Success);
}

// Replaces the base handling: notices are not matched to a request, and each show is relayed. The
// first one completes the callback; later ones find none, and Complete then does nothing.
void BannerController::HandleShow(IAdvertisingService* service, AdActionResultType result, std::int32_t delay,
                                  const std::string& error, const std::string& adId) {
    if (service && !IsCrossPromoService(service))
        analyticsTracker_->SendAdShow(*service, module_, result, delay, error, adId, advertisingPlacement_);
    loom::Log::Debug(Describe(service, "show", module_) + " " + ToString(result) + " " + adId + " " + error);
    // After an error the next ShowBanner asks the services again instead of answering that a
    // banner is already showing.
    if (result == AdActionResultType::Error) {
        isShowing_ = false;
        activeBanner_.reset();
    }
    if (onAdShow_.HasHandlers()) onAdShow_(module_, result, delay, error, adId, advertisingPlacement_);
    Complete(result);
}

// Cross-promotion.

bool CrossPromoController::Serves(const std::shared_ptr<IEventAds>& element) const {
    // This controller and InterstitialController both carry the Interstitial kind; the implementor
    // type decides which elements belong here.
    return static_cast<bool>(std::dynamic_pointer_cast<CrossPromoModuleImplementor>(element));
}
bool CrossPromoController::IsReady(EventAdsImplementor& element, const std::string&) const {
    return static_cast<CrossPromoModuleImplementor&>(element).IsInterstitialAvailable();
}

// Read from preferences on each call, so the count survives a restart and is shared by every
// instance.
std::int32_t CrossPromoController::CountInterstitialShownPerDay() { return loom::Preferences::GetInt(CountKey, 0); }

void CrossPromoController::SetCountInterstitialShownPerDay(std::int32_t value) {
    loom::Preferences::SetInt(CountKey, value);
}

std::int64_t CrossPromoController::FirstInterstitialShownDataInSeconds() {
    const std::string text = loom::Preferences::GetString(FirstShownKey, "");
    if (text.empty()) return -1;
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        // The whole text must be a number: for "123abc" only 3 of 6 characters are used, so it is
        // rejected. Text without a leading number, or a value too large, makes stoll throw and
        // also ends in -1.
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    loom::Log::Warning(std::string("[CrossPromoController] unreadable ") + FirstShownKey + " \"" + text +
                       "\": taken as no first show");
    return -1;
}

void CrossPromoController::SetFirstInterstitialShownDataInSeconds(std::int64_t value) {
    // Stored as text, which holds the full 64-bit value.
    loom::Preferences::SetString(FirstShownKey, std::to_string(value));
}

void CrossPromoController::UpdateInterstitialDailyData() {
    const std::int64_t now = UnixSecondsNow(context_);
    // With a first show at 1700000000, the count is kept at 1700086400, exactly 86400 seconds
    // later, and reset one second after that. With no first show the stored -1 makes the
    // difference huge, so the count is reset as well. The stored time is left alone until the next
    // show that counts as 1.
    if (now - FirstInterstitialShownDataInSeconds() > 86400) SetCountInterstitialShownPerDay(0);
}

bool CrossPromoController::IsInterstitialAvailable(const std::string& placement, const AdvertisingServiceInfo** found) {
    // The count is brought up to date before the implementors are asked, so the question itself
    // can write to preferences.
    UpdateInterstitialDailyData();
    for (const auto& info : advertisingServiceInfos_)
        if (IsReady(*info.controlledElement, placement)) {
            if (found) *found = &info;
            return true;
        }
    if (found) *found = nullptr;
    return false;
}

void CrossPromoController::ShowInterstitial(const std::string& placement, AdResultCallback callback) {
    advertisingPlacement_ = placement;
    const AdvertisingServiceInfo* found = nullptr;
    // The availability test stands first so that the daily reset runs even when a show in progress
    // then refuses the request.
    if (IsInterstitialAvailable(placement, &found) && !isShowing_ && !advertisingServiceInfos_.empty() && found) {
        std::shared_ptr<EventAdsImplementor> element = found->controlledElement;
        Accept(*found, placement, std::move(callback));
        // The reset has just run, so the first show of a new day makes the count 1. It is stored
        // before the network is called, because HandleShow reads it.
        SetCountInterstitialShownPerDay(CountInterstitialShownPerDay() + 1);
        static_cast<CrossPromoModuleImplementor&>(*element).ShowInterstitial();
        return;
    }
    if (callback) callback(AdActionResultType::NotAvailable);
}

void CrossPromoController::HandleShow(IAdvertisingService* service, AdActionResultType result, std::int32_t delay,
                                      const std::string& error, const std::string& adId) {
    AdvertisingController::HandleShow(service, result, delay, error, adId);
    // A count of 1 marks the first show since the reset, and its time opens the new day. At 2 or
    // more the stored time stays, so the day is measured from the first show, not the latest.
    if (CountInterstitialShownPerDay() == 1) {
        SetFirstInterstitialShownDataInSeconds(UnixSecondsNow(context_));
    }
}

}  // namespace Modules::Advertising
