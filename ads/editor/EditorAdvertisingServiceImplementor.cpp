/*
 * Simulates an ad service: loads are timers, and ads are shown through AdvertisingEditorCanvas.
 * The service makes one implementor for each supported kind, and its Initialize reports success
 * and then starts their first loads. A load that answers makes the kind available, a successful
 * show makes it unavailable, and the canvas's hide notice schedules the next load. Callbacks that
 * can outlive an implementor hold a weak pointer to its alive_ flag and do nothing once it has
 * expired.
 */
#include "ads/editor/EditorAdvertisingServiceImplementor.h"

#include <atomic>
#include <stdexcept>

#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "engine/os/Log.h"

namespace Modules::Advertising {

namespace {

// One switch for all instances of the service, atomic so that it can be set and read from
// different threads.
std::atomic<bool> forcedOn{false};

}  // namespace

// Keeps the settings by reference, so the object passed in must outlive the implementor. The
// service passes its own settings_ member, not the constructor argument.
template <class Base>
AdvertisingEditorModuleImplementor<Base>::AdvertisingEditorModuleImplementor(
    EditorAdvertisingServiceImplementor* service, const AdvertisingEditorSettings& settings, SchedulerSource scheduler)
    : Base(service), settings_(settings), scheduler_(std::move(scheduler)) {
    std::weak_ptr<bool> alive = alive_;
    hideHandler_ = AdvertisingEditorCanvas::HideEvent::Handler([this, alive](AdModule module, AdActionResultType result) {
        // The event is shared by all kinds, so each handler picks out its own. The alive test
        // comes first because GetAdModule() already needs a living object.
        if (alive.expired() || module != this->GetAdModule()) return;
        // The hide is reported before the next load is scheduled, so listeners hear of the two in
        // that order even when the reload delay is 0.
        this->Invoke_OnAdHide(result, "", AdvertisingEditorCanvas::kAdIdentifier);
        DelayedAdRespondCall(ModuleSettings().ReloadDelay());
    });
    AdvertisingEditorCanvas::OnEditorAdHide.Add(hideHandler_);
}

template <class Base>
AdvertisingEditorModuleImplementor<Base>::~AdvertisingEditorModuleImplementor() {
    // The event is static and outlives this object, so the handler has to be taken off it here.
    AdvertisingEditorCanvas::OnEditorAdHide.Remove(hideHandler_);
}

template <class Base>
void AdvertisingEditorModuleImplementor<Base>::Initialize() {
    // ModuleSettings() is pure virtual in this class and answered by the final classes, so this
    // step cannot move into the constructor.
    DelayedAdRespondCall(ModuleSettings().FirstLoadDelay());
}

template <class Base>
void AdvertisingEditorModuleImplementor<Base>::DelayedAdRespondCall(std::int32_t seconds) {
    std::weak_ptr<bool> alive = alive_;
    // The source is asked anew for each load; when none was given, the shared scheduler is used.
    auto scheduler = scheduler_ ? scheduler_() : General::Scheduler::Instance();
    // The seconds serve twice, as the wait and as the delay reported with the answer: 5 waits 5.0
    // seconds and then reports 5.
    scheduler->CallMethodWithDelay(scheduler.get(), General::Action([this, alive, seconds] {
        if (!alive.expired()) Invoke_OnAdRespond(seconds, AdActionResultType::Success, "", "", "");
    }), static_cast<float>(seconds), false);
}

// The flag is set before the base is called, so code run from there already finds the ad
// available. A failed result leaves the flag as it was, and the network name is replaced by an
// empty one.
template <class Base>
void AdvertisingEditorModuleImplementor<Base>::Invoke_OnAdRespond(std::int32_t delay, AdActionResultType result,
                                                                  const std::string& errorDescription,
                                                                  const std::string& adIdentifier,
                                                                  const std::string&) {
    if (result == AdActionResultType::Success) available_ = true;
    Base::Invoke_OnAdRespond(delay, result, errorDescription, adIdentifier, "");
}

// A successful show uses the ad up, again before the base is called. A failed show keeps it
// available for another try.
template <class Base>
void AdvertisingEditorModuleImplementor<Base>::Invoke_OnAdShow(AdActionResultType result, std::int32_t delay,
                                                               const std::string& errorDescription,
                                                               const std::string& adIdentifier) {
    if (result == AdActionResultType::Success) available_ = false;
    Base::Invoke_OnAdShow(result, delay, errorDescription, adIdentifier);
}

// Makes the callback handed to the canvas with each show. It goes through the override above, so
// the result also updates available_.
template <class Base>
AdvertisingEditorCanvas::ShowCallback AdvertisingEditorModuleImplementor<Base>::ShowCallback() {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive](AdActionResultType result, std::int32_t delay, const std::string& error, const std::string& id) {
        if (!alive.expired()) Invoke_OnAdShow(result, delay, error, id);
    };
}

// The template's members are defined in this source file, so each base in use must be instantiated
// here or other sources fail to link. A new kind needs its own line.
template class AdvertisingEditorModuleImplementor<BannerModuleImplementor>;
template class AdvertisingEditorModuleImplementor<InterstitialModuleImplementor>;
template class AdvertisingEditorModuleImplementor<RewardedVideoModuleImplementor>;

void AdvertisingEditorBannerModuleImplementor::ShowBanner(const std::string& placement) {
    AdvertisingEditorCanvas::Instance()->ShowBanner(placement, settings_.EditorBannerSettings(), ShowCallback());
}

void AdvertisingEditorBannerModuleImplementor::HideBanner() {
    // When the canvas raises its hide notice for Banner, the handler from the constructor reports
    // the hide and schedules the reload.
    AdvertisingEditorCanvas::Instance()->HideAdView(AdModule::Banner, AdActionResultType::Success);
}

void AdvertisingEditorInterstitialModuleImplementor::ShowInterstitial(const std::string& placement) {
    AdvertisingEditorCanvas::Instance()->ShowInterstitial(placement, settings_.EditorVideoSettings(),
                                                          settings_.EditorInterstitialModuleSettings(), ShowCallback());
}

void AdvertisingEditorRewardedVideoModuleImplementor::ShowVideo(const std::string& placement) {
    AdvertisingEditorCanvas::Instance()->ShowRewardedVideo(placement, settings_.EditorVideoSettings(),
                                                           settings_.EditorRewardedVideoModuleSettings(), ShowCallback());
}

// The settings class declares only copy operations, so std::move copies here and settings_ starts
// with an empty module map. Flags for Banner and Interstitial alone give two implementors, in the
// order of SupportedModules().
EditorAdvertisingServiceImplementor::EditorAdvertisingServiceImplementor(AdvertisingEditorSettings settings,
                                                                         SchedulerSource scheduler)
    : settings_(std::move(settings)) {
    for (AdModule module : settings_.SupportedModules()) {
        switch (module) {
            case AdModule::RewardedVideo:
                supported_.push_back(
                    std::make_shared<AdvertisingEditorRewardedVideoModuleImplementor>(this, settings_, scheduler));
                break;
            case AdModule::Banner:
                supported_.push_back(std::make_shared<AdvertisingEditorBannerModuleImplementor>(this, settings_, scheduler));
                break;
            case AdModule::Interstitial:
                supported_.push_back(
                    std::make_shared<AdvertisingEditorInterstitialModuleImplementor>(this, settings_, scheduler));
                break;
            // A kind that SupportedModules() can return needs a case above, or constructing the
            // service throws.
            default:
                throw std::logic_error("Module " + General::Abstraction::ToString(module) + " not implemented in MoPub");
        }
    }
}

void EditorAdvertisingServiceImplementor::SetEnabledOnThisPlatform(bool enabled) { forcedOn = enabled; }

bool EditorAdvertisingServiceImplementor::IsEnabledOnThisPlatform() { return forcedOn.load(); }

bool EditorAdvertisingServiceImplementor::IsSupportedByCurrentPlatform() const {
    // The switch is read on each call, so setting it after the service was built still counts.
    return settings_.enabledOnDesktop || IsEnabledOnThisPlatform();
}

void EditorAdvertisingServiceImplementor::Initialize() {
    // Success is announced before any load is scheduled, so listeners learn of the service before
    // its first ad answers.
    onServiceInitialized_.Invoke(this, General::InitializationStatus::Success);
    // IAdsInitializer is a separate base of the implementors, so it is reached from the IEventAds
    // pointer by a cross cast.
    for (const auto& module : supported_)
        if (auto* initializer = dynamic_cast<IAdsInitializer*>(module.get())) initializer->Initialize();
}

}  // namespace Modules::Advertising
