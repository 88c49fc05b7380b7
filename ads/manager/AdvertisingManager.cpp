/*
 * Decides when banners, interstitials and rewarded videos may be shown, and hands each request to
 * the controller that shows it. InitializeService reads the settings and calls Initialize, which
 * creates the controllers, fills the registries of availability parameters and placements, and
 * starts the ad networks last. A request enters through TryShowAdByModule, is checked against
 * locks, running full-screen ads and the placement's rules, and is then passed on or refused. The
 * controllers' notices come back through the Controller_On methods, which update the counter, time
 * and errors that later checks read and bring the banner back after a full-screen ad.
 */
#include "ads/manager/AdvertisingManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdvertisingManagerSettings.h"
#include "ads/manager/InactivityTimer.h"
#include "ads/placements/AdAvailabilityNames.h"
#include "core/contracts/abtest/IAbTestRewardSettingsData.h"
#include "core/contracts/advertising/AdPlacementType.h"
#include "core/contracts/advertising/ChangeSoundStateEvent.h"
#include "core/ioc/EventDispatcher.h"
#include "core/ioc/IServiceContainer.h"
#include "core/runtime/Scheduler.h"
#include "core/system/Exceptions.h"
#include "engine/os/Log.h"
#include "platform/networking/Reachability.h"
#include "platform/qbkit/QbApplicationStateRegister.h"

namespace Modules::Advertising {

namespace Abs = General::Abstraction;
using Abs::AdPlacementType;
using Abs::ToString;
using P = AdAvailabilityParameterType;

namespace {

// Priority bounds for the built-in parameters: the checks for a ready ad take the highest value,
// the cross-promotion data check and daily refresh the lowest two, and the remaining rules pass 0.
constexpr std::int32_t kHighest = 2147483647;
constexpr std::int32_t kLowest = -2147483647;

// The lock and the slot are function-local statics, so they are constructed on first use and do
// not depend on the initialization order of other globals.
std::mutex& InstanceLock() {
    static std::mutex lock;
    return lock;
}
// Holds a weak pointer, so publishing the instance does not keep the manager alive.
std::weak_ptr<AdvertisingManager>& InstanceSlot() {
    static std::weak_ptr<AdvertisingManager> slot;
    return slot;
}

bool IsFullScreen(AdModule module) { return module == AdModule::RewardedVideo || module == AdModule::Interstitial; }

}  // namespace

// Indexing creates the empty entries. LockAd and UnlockAd accept only modules that have an entry
// here, so a module left out cannot be locked.
AdvertisingManager::AdvertisingManager() {
    lockAdReasons_[AdModule::Banner];
    lockAdReasons_[AdModule::Interstitial];
    lockAdReasons_[AdModule::RewardedVideo];
    lastAdRequestErrors_[AdModule::Interstitial];
    lastAdRequestErrors_[AdModule::RewardedVideo];
}

AdvertisingManager::~AdvertisingManager() {
    // Removed only if Initialize added it; the object and method pair must be the same as the one
    // used there.
    if (backgroundSubscribed_)
        General::QbApplicationStateRegister::RemoveOnApplicationEnteredBackground(
            {this, &AdvertisingManager::OnApplicationEnteredBackground});
    if (InactivityTimer::HasFoundInstance())
        if (InactivityTimer* timer = InactivityTimer::InstanceIfExist())
            timer->OnUpdateInactivityTimer().Clear();
}

// Gives null before Initialize has published the manager and after its last owner has released it.
// A non-null result keeps the manager alive for as long as the caller holds it.
std::shared_ptr<AdvertisingManager> AdvertisingManager::Instance() {
    std::lock_guard lock(InstanceLock());
    return InstanceSlot().lock();
}

void AdvertisingManager::SetMainThreadScheduler(std::shared_ptr<Abs::IScheduler> scheduler) {
    // Copied before the argument is moved to the base class on the next step. Call this before
    // InitializeService: CreateControllers captures the scheduler held at that moment, so a later
    // change does not reach controllers already made.
    scheduler_ = scheduler;
    SetScheduler(std::move(scheduler));
}

// Reports the outcome through the callbacks and lets no std::exception out of Initialize. Missing
// settings or an exception lead to the error callback at once; otherwise the answer comes from the
// first status raised by ServicesInitializer::OnInitialized.
void AdvertisingManager::InitializeService(General::Ioc::IServiceContainer& container,
                                           CompleteCallback onCompleteCallback, ErrorCallback onErrorCallback) {
    auto settings = container.GetService<Abs::IAdvertisingManagerSettings>();
    if (!settings) {
        loom::Log::Error("[AdvertisingManager] no advertising settings registered");
        if (onErrorCallback) onErrorCallback(this, General::InitializationStatus::Failed);
        return;
    }
    // Must be read before Initialize, because CreateControllers copies the value into the
    // controllers' context. Another implementation of the settings interface leaves the default in
    // place.
    if (auto own = std::dynamic_pointer_cast<AdvertisingManagerSettings>(settings))
        showGuardSeconds_ = own->ShowGuardSeconds();
    // One-shot: the first overall status ends the start.
    startHandler_ = General::Delegate<void(General::InitializationStatus)>(
        [this, onCompleteCallback, onErrorCallback](General::InitializationStatus status) {
            // Later statuses are ignored, including one that arrives after the exception path
            // below has already reported a failure.
            if (startHandled_) return;
            startHandled_ = true;
            ServicesInitializer::OnInitialized().Remove(startHandler_);
            // None counts as a completed start, the same as Success.
            if (status == General::InitializationStatus::None || status == General::InitializationStatus::Success) {
                if (onCompleteCallback) onCompleteCallback();
            } else if (status == General::InitializationStatus::Failed) {
                if (onErrorCallback) onErrorCallback(this, General::InitializationStatus::Failed);
            }
        });
    // Subscribed before Initialize, because the networks are started inside that call and a status
    // raised during it would otherwise be missed.
    ServicesInitializer::OnInitialized().Add(startHandler_);
    try {
        Initialize(settings->AdServices(), settings->AdvertisingInfo(), settings->AbTestData(),
                   settings->AdAvailabilityParameters(), settings->AdvertisingPlacements());
    } catch (const std::exception& error) {
        // Ends the start here: the handler is removed and the flag is set, so that a late status
        // cannot call the completion callback after the failure was reported.
        loom::Log::Error(std::string("[AdvertisingManager] start failed: ") + error.what());
        ServicesInitializer::OnInitialized().Remove(startHandler_);
        startHandled_ = true;
        if (onErrorCallback) onErrorCallback(this, General::InitializationStatus::Failed);
    }
}

// The order matters. The test data must be sorted into roles before the registries are filled,
// since some parameters and placements exist only when their data does. The controllers and given_
// must exist before the networks start, since the networks' notices rely on both.
void AdvertisingManager::Initialize(const std::vector<Service>& adServices,
                                    const std::shared_ptr<Abs::IAdvertisingNecessaryInfo>& advertisingInfo,
                                    const std::vector<AbTestData>& abTestData,
                                    const std::vector<Parameter>& adAvailabilityParameters,
                                    const std::vector<Placement>& advertisingPlacements) {
    {
        // The inner scope releases the lock before the longer work begins. weak_from_this gives a
        // usable pointer only when the manager is owned by a shared_ptr.
        std::lock_guard lock(InstanceLock());
        InstanceSlot() = weak_from_this();
    }
    // A scheduler set through SetMainThreadScheduler is kept; the shared one is only the fallback.
    if (!scheduler_) scheduler_ = General::Scheduler::Instance();
    // The flag prevents a second subscription when Initialize runs again, and tells the destructor
    // whether there is one to remove.
    if (followApplicationState_ && !backgroundSubscribed_) {
        General::QbApplicationStateRegister::AddOnApplicationEnteredBackground(
            {this, &AdvertisingManager::OnApplicationEnteredBackground});
        backgroundSubscribed_ = true;
    }
    advertisingNecessaryInfo_ = advertisingInfo;
    if (advertisingNecessaryInfo_) {
        // The handlers hold a weak pointer because the information object is shared and may
        // outlive the manager; a notice that comes later does nothing.
        std::weak_ptr<AdvertisingManager> weak = weak_from_this();
        advertisingNecessaryInfo_->OnPersonalDataDeletingDetect() += [weak] {
            // Hiding through TryHideAdByModule also clears isNeedShowBanner_, so the close of a
            // full-screen ad does not bring the banner back after the personal data is deleted.
            if (auto self = weak.lock()) self->TryHideAdByModule(AdModule::Banner, nullptr);
        };
        advertisingNecessaryInfo_->OnPlayerLevelUpdate() += [weak](std::int32_t) {
            // A new level may have passed the banner's minimum, so the banner is requested again
            // and the rules decide.
            if (auto self = weak.lock()) self->TryShowAdByModule(AdModule::Banner, AdPlacementType::DefaultPlacement, nullptr);
        };
    }
    std::map<std::string, Abs::AbTestRvSettings> rewards;
    for (const AbTestData& data : abTestData) {
        if (!data) continue;
        // Separate tests rather than an else chain, because one object may implement several of
        // these interfaces. When two objects fill the same role, the later one replaces the
        // earlier.
        if (auto role = std::dynamic_pointer_cast<IInterstitialForGameStateAbTestData>(data))
            interstitialForGameStateAbTestData_ = role;
        if (auto role = std::dynamic_pointer_cast<IInterstitialForPlacementsAbTestData>(data))
            interstitialForPlacementsAbTestData_ = role;
        if (auto role = std::dynamic_pointer_cast<IInGameAdvertisingAbTestData>(data)) inGameAdvertisingAbTestData_ = role;
        if (auto role = std::dynamic_pointer_cast<Abs::ICrossPromoAdvertisingAbTestData>(data))
            crossPromoAdvertisingAbTestData_ = role;
        // Reward settings are merged instead of replaced. If two entries name the same placement,
        // emplace refuses the second and the exception makes InitializeService report Failed.
        if (auto role = std::dynamic_pointer_cast<Abs::IAbTestRewardSettingsData>(data))
            for (const auto& entry : role->GetRewardsSettings())
                if (!rewards.emplace(entry.PlacementName(), entry.RvSettings()).second)
                    throw General::ArgumentException("An item with the same key has already been added. Key: " +
                                                     entry.PlacementName());
    }
    adsRewardedVideoPlacementsController_ = std::make_unique<AdsRewardedVideoPlacementsController>(std::move(rewards));

    std::vector<Service> kept;
    // Null entries and networks not supported on this platform are dropped here, so the
    // controllers, given_ and the start see the same filtered list.
    for (const Service& service : adServices)
        if (service && service->IsSupportedByCurrentPlatform()) kept.push_back(service);
    {
        // AvailableServices_OnCollectionChanged reads given_ under this mutex, so the list has to
        // be complete before the networks are started below.
        std::lock_guard lock(servicesMutex_);
        given_ = kept;
    }
    CreateControllers();
    // The four controllers receive the same networks and share one analytics tracker.
    for (const auto& controller : std::vector<std::shared_ptr<AdvertisingController>>{
             interstitialController_, bannerController_, rewardedVideoController_, crossPromoController_})
        controller->Initialize(kept, analyticsTracker_);
    // Comes after the test data is stored, because which parameters and placements are registered
    // depends on it.
    FillRegistries(adAvailabilityParameters, advertisingPlacements);

    // The networks are started last, when the controllers, their handlers and the registries are
    // ready for the first response. The copy converts the pointers to the base type that the
    // initializer takes.
    std::vector<BackEnd> backEnds(kept.begin(), kept.end());
    ServicesInitializer::Initialize(backEnds);
}

// Builds one context, gives it to each controller and connects their events to this manager. The
// settings in the context are taken now, so the clock, guard time and scheduler must be set
// earlier. The event handlers hold weak pointers, so a controller neither keeps the manager alive
// nor calls it after it is gone.
void AdvertisingManager::CreateControllers() {
    analyticsTracker_ = std::make_shared<AdAnalyticsTracker>();
    std::weak_ptr<AdvertisingManager> weak = weak_from_this();
    AdControllerContext context;
    // Captures the scheduler pointer itself, so the function keeps working without the manager.
    context.scheduler = [scheduler = scheduler_] { return scheduler; };
    context.clock = clock_;
    context.showGuardSeconds = showGuardSeconds_;
    // Lets a controller read the error stored by Controller_OnAdRespond; the answer is an empty
    // string once the manager is gone.
    context.lastAdRequestError = [weak](AdModule module) {
        auto self = weak.lock();
        return self ? self->LastAdRequestError(module) : std::string();
    };
    context.unixSeconds = unixSeconds_;
    interstitialController_ = std::make_shared<InterstitialController>(context);
    rewardedVideoController_ = std::make_shared<RewardedVideoController>(context);
    bannerController_ = std::make_shared<BannerController>(context);
    crossPromoController_ = std::make_shared<CrossPromoController>(context);
    for (const auto& controller : std::vector<std::shared_ptr<AdvertisingController>>{
             interstitialController_, bannerController_, rewardedVideoController_, crossPromoController_}) {
        // The integer comes before the result in this event but after it in OnAdShow, so the two
        // handlers are not interchangeable.
        controller->OnAdRespond() += [weak](AdModule m, std::int32_t d, AdActionResultType r, const std::string& e,
                                            const std::string& id, const std::string& n) {
            if (auto self = weak.lock()) self->Controller_OnAdRespond(m, d, r, e, id, n);
        };
        controller->OnAdShow() += [weak](AdModule m, AdActionResultType r, std::int32_t d, const std::string& e,
                                         const std::string& id, const std::string& p) {
            if (auto self = weak.lock()) self->Controller_OnAdShow(m, r, d, e, id, p);
        };
        controller->OnAdHide() += [weak](AdModule m, AdActionResultType r, const std::string& e,
                                         const std::string& id) {
            if (auto self = weak.lock()) self->Controller_OnAdHide(m, r, e, id);
        };
        controller->OnAdClick() += [weak](AdModule m, const std::string& id, const std::string& p) {
            if (auto self = weak.lock()) self->Controller_OnAdClick(m, id, p);
        };
    }
}

// Keeps the map from concrete class to running network in step with the initializer's collection.
// Only networks listed in given_ are considered; other items in the collection are ignored.
void AdvertisingManager::AvailableServices_OnCollectionChanged(const General::ServicesInitializer&,
                                                               const General::CollectionChange& change) {
    std::lock_guard lock(servicesMutex_);
    Service service;
    // The change carries an IInitializable pointer. The cast brings each network to the same base
    // before comparing, because with multiple inheritance the address of that base can differ from
    // the address of the whole object.
    for (const Service& given : given_)
        if (static_cast<General::IInitializable*>(given.get()) == change.item) service = given;
    if (!service) return;
    // typeid on the dereferenced pointer gives the concrete class of the network, not the
    // interface it is held by.
    const General::Type* type = General::Type::FindByCppType(typeid(*service));
    if (!type) return;  // a class without a type record cannot be asked for by type
    // emplace keeps the first network of a class. If A1 and A2 share a class and A1 comes first,
    // A2 is logged and left out of the map.
    if (change.action == General::CollectionChangeAction::Add) {
        if (!availableAdvertisingServices_.emplace(type, service).second)
            loom::Log::Error("[AdvertisingManager] a second ad network of the same class is not used: " +
                             service->ServiceName());
    } else {
        // The stored network is compared before erasing, so the removal of an unused second
        // network of the same class leaves the first one registered.
        auto found = availableAdvertisingServices_.find(type);
        if (found != availableAdvertisingServices_.end() && found->second == service)
            availableAdvertisingServices_.erase(found);
    }
}

// Looks for the exact class under which the network was registered, so asking for an interface or
// base type finds nothing. The answer is null until the network has appeared in the initializer's
// collection.
AdvertisingManager::Service AdvertisingManager::GetServiceByType(const General::Type& type) {
    std::lock_guard lock(servicesMutex_);
    auto found = availableAdvertisingServices_.find(&type);
    if (found != availableAdvertisingServices_.end()) return found->second;
    loom::Log::Debug("Service with type " + type.FullName() + " is empty");
    return nullptr;
}

// Registries.

Abs::IAdvertisingNecessaryInfo& AdvertisingManager::AdvertisingNecessaryInfo() const {
    // Throws instead of returning null. The placement rules use these getters freely, because
    // IsAdModuleByPlacementAvailable and IsCrossPromoAvailable turn the exception into a refusal.
    if (!advertisingNecessaryInfo_)
        throw General::NotSupportedException(
            "Empty value for advertisingNecessaryInfo. You should call Initialize before use them.");
    return *advertisingNecessaryInfo_;
}

IInGameAdvertisingAbTestData& AdvertisingManager::InGameAdvertisingAbTestData() const {
    // Reached by the level, delay and inactivity rules; without this data those rules throw, and
    // the placement check counts that as unavailable.
    if (!inGameAdvertisingAbTestData_) throw General::NotSupportedException("Empty value for inGameAdvertisingAbTestData.");
    return *inGameAdvertisingAbTestData_;
}

Abs::ICrossPromoAdvertisingAbTestData& AdvertisingManager::CrossPromoAdvertisingAbTestData() const {
    if (!crossPromoAdvertisingAbTestData_) throw General::NotSupportedException("Empty value for advertisingAbTestData.");
    return *crossPromoAdvertisingAbTestData_;
}

// Built-in parameters come first, then the given ones, then the built-in placements, which look
// their parameters up by name. The builder is given both registries, so the placements supplied by
// settings are created last, when everything they can refer to is registered.
void AdvertisingManager::FillRegistries(const std::vector<Parameter>& custom, const std::vector<Placement>& placements) {
    FillPreDefinedAvailabilityParameters();
    for (const Parameter& parameter : custom) availabilityParametersLib_.Add(parameter);
    FillPreDefinedPlacements();
    AdPlacementBuilder builder(availabilityParametersLib_, adPlacementsController_);
    for (const Placement& model : placements)
        if (model) adPlacementsController_.AddPlacement(builder.CreatePlacementSpec(*model));
}

// Registers the named conditions from which placements are put together. Registering one checks
// nothing: each predicate runs when a placement using it is evaluated, so it sees the current
// level, locks and counters.
void AdvertisingManager::FillPreDefinedAvailabilityParameters() {
    auto add = [this](AdModule module, const char* name, std::int32_t priority,
                      std::function<bool(const std::string&)> check) {
        availabilityParametersLib_.Add(std::make_shared<AdAvailabilityParameter>(module, name, std::move(check), priority));
    };
    // The predicates run on the main thread while the manager is alive: it owns the registries.
    add(AdModule::Interstitial, P::DefaultParameter, kHighest, [this](const std::string& p) { return IsInterstitialAvailable(p); });
    add(AdModule::Banner, P::DefaultParameter, kHighest, [this](const std::string& p) { return IsBannerAvailable(p); });
    add(AdModule::RewardedVideo, P::DefaultParameter, kHighest, [this](const std::string& p) { return IsRewardedVideoAvailable(p); });
    // Registered under the interstitial module, since cross-promotion ads take the place of
    // interstitials and share their lock.
    add(AdModule::Interstitial, P::DefaultCrossPromoAvailability, kHighest,
        [this](const std::string& p) { return IsCrossPromoInterstitialAvailable(p); });

    // One predicate serves three modules. It throws when no advertising information was given,
    // which ends as a refusal.
    auto personal = [this](const std::string&) { return !AdvertisingNecessaryInfo().IsPersonalDataDeleted(); };
    add(AdModule::RewardedVideo, P::PersonalDataNotDeleted, 0, personal);
    add(AdModule::Banner, P::PersonalDataNotDeleted, 0, personal);
    // The comparison is strict: with a minimum of 5, a player at level 5 gets no banner and a
    // player at level 6 does.
    add(AdModule::Banner, P::MinLevelForBannerShowing, 0, [this](const std::string&) {
        return AdvertisingNecessaryInfo().CurrentPlayerLevel() > InGameAdvertisingAbTestData().MinLevelForBannerShowing();
    });
    add(AdModule::Interstitial, P::CrossPromoAbTestDataExist, kLowest + 1,
        [this](const std::string&) { return static_cast<bool>(crossPromoAdvertisingAbTestData_); });
    // Present for its effect, not its answer: it refreshes the daily data and returns true, so it
    // cannot itself refuse a placement. Removing it from the placement would leave the daily limit
    // working with data not refreshed by this check.
    add(AdModule::Interstitial, P::UpdateCrossPromoDailyData, kLowest, [this](const std::string&) {
        crossPromoController_->UpdateInterstitialDailyData();
        return true;
    });
    add(AdModule::Interstitial, P::CrossPromoPresentationOffset, 0, [this](const std::string&) {
        const auto& data = CrossPromoAdvertisingAbTestData();
        // n is the distance of the coming interstitial from the first one meant for
        // cross-promotion. With a first number of 3 and an offset of 2, two ads shown give n = 0
        // and pass, three give 1 and fail, four give 2 and pass. The sum is made in 64 bits, so
        // adding 1 cannot overflow.
        const std::int64_t n = static_cast<std::int64_t>(interstitialTimesShown_) + 1 - data.xPromoFirstInterstitialShowNumber();
        if (n < 0) return false;
        const std::int32_t offset = data.xPromoIntersititalPresentationOffset();
        // An offset of 0 allows only the first position, and also keeps the remainder below from
        // dividing by zero.
        if (offset == 0) return n == 0;
        return n % offset == 0;
    });
    // With a maximum of 3, the rule passes after 0, 1 or 2 shows in the day and fails at 3.
    add(AdModule::Interstitial, P::CrossPromoDailyLimit, 0, [this](const std::string&) {
        return CrossPromoController::CountInterstitialShownPerDay() < CrossPromoAdvertisingAbTestData().xPromoInterstitialMaxPerDay();
    });
    add(AdModule::Interstitial, P::PersonalDataNotDeleted, 0, personal);
    add(AdModule::Interstitial, P::DelayBetweenInterstitials, 0, [this](const std::string&) { return IsInterstitialDelayEnded(); });
    // Strict like the banner's rule: the player must be above the minimum level, not at it.
    add(AdModule::Interstitial, P::MinLevelForIntestitialShowing, 0, [this](const std::string&) {
        return AdvertisingNecessaryInfo().CurrentPlayerLevel() >
               InGameAdvertisingAbTestData().MinLevelForInterstitialShowing();
    });
    // Registered only when the data exists, so the predicates need no null check; each keeps its
    // own shared pointer to the data. FillPreDefinedPlacements tests the same member before it
    // looks these names up, and the two conditions must stay alike.
    if (auto data = interstitialForPlacementsAbTestData_) {
        add(AdModule::Interstitial, P::GalleryOpenInterstitialAvailable, 0, [data](const std::string&) { return data->isNeedShowGalleryOpenInterstitials(); });
        add(AdModule::Interstitial, P::GalleryCloseInterstitialAvailable, 0, [data](const std::string&) { return data->isNeedShowGalleryCloseInterstitials(); });
        add(AdModule::Interstitial, P::SettingsOpenInterstitialAvailable, 0, [data](const std::string&) { return data->isNeedShowSettingsOpenInterstitials(); });
        add(AdModule::Interstitial, P::SettingsCloseInterstitialAvailable, 0, [data](const std::string&) { return data->isNeedShowSettingsCloseInterstitials(); });
        add(AdModule::Interstitial, P::NineChestInterstitialAvailable, 0, [data](const std::string&) { return data->isNeedShow9ChestInterstitial(); });
    }
    // Follows the same pattern as the placement data above, with its matching condition in
    // FillPreDefinedPlacements.
    if (auto data = interstitialForGameStateAbTestData_) {
        add(AdModule::Interstitial, P::AfterBackgroundInterstitialAvailable, 0, [data](const std::string&) { return data->isNeedShowInterstitialAfterBackground(); });
        add(AdModule::Interstitial, P::BeforeResultInterstitialAvailable, 0, [data](const std::string&) { return data->isNeedShowInterstitialBeforeResult(); });
        add(AdModule::Interstitial, P::AfterResultInterstitialAvailable, 0, [data](const std::string&) { return data->isNeedShowInterstitialAfterResult(); });
        add(AdModule::Interstitial, P::InGameRestartInterstitialAvailable, 0, [data](const std::string&) { return data->isNeedShowInGameRestartInterstitial(); });
        add(AdModule::Interstitial, P::InterstitialBetweenLevelSegmentsAvailable, 0, [data](const std::string&) { return data->isNeedShowInterstitialAfterSegment(); });
    }
    add(AdModule::Interstitial, P::InactivityInterstitialAvailable, 0,
        [this](const std::string&) { return InGameAdvertisingAbTestData().IsNeedShowInactivityInterstitial(); });
    // Reaching the delay exactly is enough: with a delay of 30, an idle time of 30 passes and 29.9
    // does not. Without a timer the idle time is 0, so a positive delay refuses.
    add(AdModule::Interstitial, P::DelayBetweenInactivityInterstitials, 0, [this](const std::string&) {
        return InactivityTime() >= InGameAdvertisingAbTestData().DelayBetweenInactivityInterstitials();
    });
}

// Describes each built-in placement as a list of named parameters. Stand-alone placements bring
// their whole list, while derived ones are built on another spec and name their own additional
// parameters. A base must therefore be created before the placements that use it.
void AdvertisingManager::FillPreDefinedPlacements() {
    // Parameters are looked up by module and name together, so a rule shared by several modules
    // has to be registered once for each.
    auto params = [this](AdModule module, std::initializer_list<const char*> names) {
        std::vector<AdPlacementSpec::Parameter> list;
        for (const char* name : names) list.push_back(availabilityParametersLib_.GetAdAvailabilityParameter(module, name));
        return list;
    };
    auto standAlone = [&](AdModule module, const char* name, std::initializer_list<const char*> names,
                          AdPlacementSpec::Checker checker = nullptr) {
        auto spec = std::make_shared<AdPlacementSpec>(module, name, params(module, names), std::move(checker));
        adPlacementsController_.AddPlacement(spec);
        return spec;
    };
    // Always creates interstitial placements: the parameters are looked up under that module
    // whatever base is passed.
    auto derived = [&](const char* name, const std::shared_ptr<AdPlacementSpec>& base,
                       std::initializer_list<const char*> names) {
        auto spec = std::make_shared<AdPlacementSpec>(name, base, params(AdModule::Interstitial, names), nullptr);
        adPlacementsController_.AddPlacement(spec);
        return spec;
    };
    const auto I = AdModule::Interstitial;
    standAlone(I, AdPlacementType::DefaultPlacement, {P::DefaultParameter});
    standAlone(AdModule::RewardedVideo, AdPlacementType::DefaultPlacement, {P::DefaultParameter});
    standAlone(AdModule::Banner, AdPlacementType::DefaultPlacement, {P::DefaultParameter});
    standAlone(AdModule::Banner, AdPlacementType::DefaultPlacement,
               {P::PersonalDataNotDeleted, P::MinLevelForBannerShowing, P::DefaultParameter});
    standAlone(AdModule::RewardedVideo, AdPlacementType::DefaultPlacement, {P::PersonalDataNotDeleted, P::DefaultParameter});
    // The data check and the daily refresh are listed ahead of the rules that read the
    // cross-promotion data and the daily count.
    standAlone(I, AdPlacementType::DefaultCrossPromoPlacement,
               {P::CrossPromoAbTestDataExist, P::UpdateCrossPromoDailyData, P::CrossPromoPresentationOffset,
                P::CrossPromoDailyLimit, P::DefaultCrossPromoAvailability});
    // The checker accepts a ready cross-promotion ad in place of a network interstitial, because
    // TryShowAdByModule tries cross-promotion first. It asks about the cross-promotion placement,
    // which does not use this checker, so the call does not recurse.
    auto withoutLimits = standAlone(I, AdPlacementType::DefaultPlacementWithoutTimeAndMinLevelLimit,
                                    {P::PersonalDataNotDeleted}, [this](const std::string& placement) {
                                        return IsCrossPromoAvailable() ? true : IsInterstitialAvailable(placement);
                                    });
    // Adds the delay and the minimum level to the base without limits; most interstitial
    // placements below are built on this one.
    auto interstitialDefault = derived(AdPlacementType::DefaultPlacement, withoutLimits,
                                       {P::DelayBetweenInterstitials, P::MinLevelForIntestitialShowing});
    if (interstitialForPlacementsAbTestData_) {
        // Built on the base without limits, so neither the delay nor the minimum level is listed
        // for it. TryShowAdByModule still applies the delay to a network interstitial at this
        // placement.
        derived(AdPlacementType::NineChests, withoutLimits, {P::NineChestInterstitialAvailable});
        derived(AdPlacementType::GalleryOpen, interstitialDefault, {P::GalleryOpenInterstitialAvailable});
        derived(AdPlacementType::GalleryClose, interstitialDefault, {P::GalleryCloseInterstitialAvailable});
        derived(AdPlacementType::SettingsOpen, interstitialDefault, {P::SettingsOpenInterstitialAvailable});
        derived(AdPlacementType::SettingsClose, interstitialDefault, {P::SettingsCloseInterstitialAvailable});
    }
    // Must match the condition under which the game-state parameters were registered, or the
    // lookups by name would ask for parameters that were not added.
    if (interstitialForGameStateAbTestData_) {
        derived(AdPlacementType::Background, interstitialDefault, {P::AfterBackgroundInterstitialAvailable});
        derived(AdPlacementType::InGameRestart, interstitialDefault, {P::InGameRestartInterstitialAvailable});
        derived(AdPlacementType::BeforeResult, interstitialDefault, {P::BeforeResultInterstitialAvailable});
        derived(AdPlacementType::AfterResult, interstitialDefault, {P::AfterResultInterstitialAvailable});
        derived(AdPlacementType::NextLevelSegment, interstitialDefault, {P::InterstitialBetweenLevelSegmentsAvailable});
    }
    // Needs no condition, because both of its parameters are registered whether or not the
    // optional test data is present.
    derived(AdPlacementType::Inactivity, interstitialDefault,
            {P::InactivityInterstitialAvailable, P::DelayBetweenInactivityInterstitials});
}

// Availability.

bool AdvertisingManager::IsLocked(AdModule module) const {
    // A module without an entry counts as unlocked; otherwise a single remaining reason is enough
    // to lock it.
    auto found = lockAdReasons_.find(module);
    return found != lockAdReasons_.end() && !found->second.empty();
}

// The null checks let this be asked before the controllers are created, when the answer is false.
// A visible banner does not count as a full-screen ad.
bool AdvertisingManager::IsFullScreenAdShowing() const {
    return (interstitialController_ && interstitialController_->IsShowing()) ||
           (rewardedVideoController_ && rewardedVideoController_->IsShowing()) ||
           (crossPromoController_ && crossPromoController_->IsShowing());
}

// The placement is not used here: this answers for the module as a whole, and the rules of a
// placement are applied by its spec.
bool AdvertisingManager::IsInterstitialAvailable(const std::string&) {
    if (IsFullScreenAdShowing() || IsLocked(AdModule::Interstitial)) return false;
    return interstitialController_->IsInterstitialAvailable();
}

bool AdvertisingManager::IsRewardedVideoAvailable(const std::string&) {
    if (IsFullScreenAdShowing() || IsLocked(AdModule::RewardedVideo)) return false;
    return rewardedVideoController_->IsRewardedVideoAvailable();
}

bool AdvertisingManager::IsBannerAvailable(const std::string& placement) {
    // A banner is refused while a full-screen ad runs, which is why Controller_OnAdHide evaluates
    // it again afterwards.
    if (IsFullScreenAdShowing() || IsLocked(AdModule::Banner)) return false;
    return bannerController_->IsBannerAvailable(placement);
}

bool AdvertisingManager::IsCrossPromoInterstitialAvailable(const std::string& placement) {
    // Uses the interstitial lock, so locking interstitials stops cross-promotion as well.
    if (IsFullScreenAdShowing() || IsLocked(AdModule::Interstitial)) return false;
    return crossPromoController_->IsInterstitialAvailable(placement);
}

// Evaluates the whole cross-promotion placement, not just whether an ad is ready. Its rules throw
// when their data is absent, and callers such as TryShowAdByModule do not guard the call, so the
// exception is turned into false here.
bool AdvertisingManager::IsCrossPromoAvailable() {
    auto spec = adPlacementsController_.GetPlacement(AdModule::Interstitial, AdPlacementType::DefaultCrossPromoPlacement);
    try {
        return spec && spec->IsAvailable();
    } catch (const std::exception& error) {
        loom::Log::Error(std::string("[AdvertisingManager] cross-promotion not available: ") + error.what());
        return false;
    }
}

bool AdvertisingManager::IsOffline() const {
    // A supplied function takes precedence over the platform's reachability state.
    if (isOffline_) return isOffline_();
    return Networking::ReachabilityHandler::Instance().GetNetworkStatus() == Networking::NetworkStatus::NotReachable;
}

// Gives an empty string for a module without an entry, and also when its last request succeeded.
std::string AdvertisingManager::LastAdRequestError(AdModule module) const {
    auto found = lastAdRequestErrors_.find(module);
    return found == lastAdRequestErrors_.end() ? std::string() : found->second;
}

// Answers whether the placement can show now and, when a callback is given, also passes it a
// reason before returning. The two are worked out separately: a placement refused by its level
// rule, for instance, gives false while the reason can be empty. For an unsupported module or
// before the start, the callback is not called.
bool AdvertisingManager::IsAdModuleByPlacementAvailable(AdModule module, const std::string& placement,
                                                        AvailabilityCallback callback) {
    if (module != AdModule::RewardedVideo && module != AdModule::Interstitial && module != AdModule::Banner) {
        loom::Log::Error(ToString(module) + " is not implemented!");
        return false;
    }
    // The controllers are created together, so this one pointer stands for the whole set here and
    // in the request methods.
    if (!interstitialController_) return false;  // not initialised yet
    bool answer = false;
    // Rules throw when their data is missing; a rule that cannot be evaluated counts as a refusal.
    try {
        answer = !IsFullScreenAdShowing() && adPlacementsController_.IsAdModuleByPlacementAvailable(module, placement);
    } catch (const std::exception& error) {
        loom::Log::Error("[AdvertisingManager] " + ToString(module) + " at " + placement + " not available: " + error.what());
        answer = false;
    }
    if (callback) GetAdShowError(module, placement, callback);
    return answer;
}

// Passes the first matching reason, so being offline hides the others: offline during a running
// video gives NoInternet, not AdIsShowing. An empty string means that none of these general causes
// applies. For a banner, NoAdAvailable is not examined.
void AdvertisingManager::GetAdShowError(AdModule module, const std::string& placement,
                                        const AvailabilityCallback& callback) {
    std::string error;
    if (IsOffline()) error = AdAvailabilityErrorType::NoInternet;
    else if (IsFullScreenAdShowing()) error = AdAvailabilityErrorType::AdIsShowing;
    else if (module == AdModule::RewardedVideo && !IsRewardedVideoAvailable(placement))
        error = AdAvailabilityErrorType::NoAdAvailable;
    else if (module == AdModule::Interstitial && !IsInterstitialAvailable(placement))
        error = AdAvailabilityErrorType::NoAdAvailable;
    callback(module, placement, error);
}

// Sends the analytics report for a refused full-screen ad. Nothing is sent for banners, for
// placements that fail the configuration check, or when the reason is not one of the four listed,
// which includes the empty one.
void AdvertisingManager::CheckAdShowByError(AdModule module, const std::string& placement, const std::string& error) {
    if (module == AdModule::Banner) return;
    if (!adPlacementsController_.IsAdModuleByPlacementConfigAvailable(module, placement)) return;
    if (error != AdAvailabilityErrorType::AdIsShowing && error != AdAvailabilityErrorType::NoAdAvailable &&
        error != AdAvailabilityErrorType::NoInternet && error != AdAvailabilityErrorType::NoAdServiceAvailable)
        return;
    // The text joins the prefix, the reason and, if there is one, the last request error after an
    // underscore. A stored error of timeout therefore makes the text end in _timeout.
    std::string text = AdAvailabilityErrorType::BlockedBy + error;
    const std::string last = LastAdRequestError(module);
    if (!last.empty()) text += "_" + last;
    const AdvertisingServiceInfo* info = nullptr;
    // The network is looked up again only to describe it in the report; no ad is requested.
    if (module == AdModule::RewardedVideo) info = rewardedVideoController_->FindService();
    else if (module == AdModule::Interstitial) info = interstitialController_->FindService();
    if (module == AdModule::RewardedVideo) rewardedVideoController_->SendAdAvailabilityCheck(placement, false, info, text);
    else if (module == AdModule::Interstitial) interstitialController_->SendAdAvailabilityCheck(placement, false, info, text);
    // The counter moves only after a report was sent, since the earlier returns skip it.
    analyticsTracker_->UpdateAdCounterByModule(module);
}

// Requests.

void AdvertisingManager::TryShowAdByModule(AdModule module, const std::string& placement, ResultCallback callback) {
    // Before the start there is no controller to ask, so the request is answered at once and is
    // not kept for later.
    if (!interstitialController_) {
        loom::Log::Warning("[AdvertisingManager] " + ToString(module) + " requested before the start");
        if (callback) callback(AdActionResultType::NotAvailable);
        return;
    }
    if (module == AdModule::Interstitial) {
        // Cross-promotion goes first. Once it is available it settles the request: if the
        // placement itself refuses, the answer is NotAvailable and no network interstitial is
        // tried.
        if (IsCrossPromoAvailable()) {
            if (IsAdModuleByPlacementAvailable(AdModule::Interstitial, placement, nullptr)) {
                bannerController_->HideBanner(nullptr);
                crossPromoController_->ShowInterstitial(placement, std::move(callback));
                return;
            }
            if (callback) callback(AdActionResultType::NotAvailable);
            return;
        }
        // Starts as false so that an exception while reading the delay counts as a delay that has
        // not ended. This check covers each network interstitial, including placements whose own
        // rules do not list the delay.
        bool delayEnded = false;
        try {
            delayEnded = IsInterstitialDelayEnded();
        } catch (const std::exception& error) {
            loom::Log::Error(std::string("[AdvertisingManager] Interstitial not available: ") + error.what());
        }
        if (!delayEnded) {
            if (callback) callback(AdActionResultType::NotAvailable);
            return;
        }
    }
    // The wish and the placement are stored before the check and survive a refusal. A banner
    // refused during a video can therefore appear when Controller_OnAdHide evaluates it again.
    if (module == AdModule::Banner) {
        // One run and one answer: the network's show result (or the refusal).
        isNeedShowBanner_ = true;
        bannerController_->SetAdvertisingPlacement(placement);
    }
    // The blocked report is sent only when the show is refused.
    std::string reason;
    // Capturing the local string by reference works because GetAdShowError calls the callback
    // before this call returns.
    const bool available = IsAdModuleByPlacementAvailable(
        module, placement, [&reason](AdModule, const std::string&, const std::string& error) { reason = error; });
    if (available) {
        // The callback is moved away here, so this path has to return before the refusal code uses
        // it.
        ShowAdByModule(module, placement, std::move(callback));
        return;
    }
    CheckAdShowByError(module, placement, reason);
    // The refused banner may still be on screen from an earlier show, so it is taken down.
    if (module == AdModule::Banner) bannerController_->HideBanner(nullptr);
    // The answer separates a lost connection from every other refusal; the finer reason goes only
    // to analytics.
    if (callback) callback(IsOffline() ? AdActionResultType::NoInternet : AdActionResultType::NotAvailable);
}

// Passes the request to the module's controller. Full-screen ads are not checked again here, so
// TryShowAdByModule must have done it; the banner is checked once more in UpdateBannerVisibility.
void AdvertisingManager::ShowAdByModule(AdModule module, const std::string& placement, ResultCallback callback) {
    switch (module) {
        case AdModule::RewardedVideo:
            // Only the view is hidden. isNeedShowBanner_ stays as it was, so the banner can return
            // when the video closes.
            bannerController_->HideBanner(nullptr);
            rewardedVideoController_->ShowVideo(placement, std::move(callback));
            return;
        case AdModule::Interstitial:
            bannerController_->HideBanner(nullptr);
            interstitialController_->ShowInterstitial(placement, std::move(callback));
            return;
        case AdModule::Banner:
            isNeedShowBanner_ = true;
            bannerController_->SetAdvertisingPlacement(placement);
            UpdateBannerVisibility(placement, std::move(callback));
            return;
        default:
            loom::Log::Error(ToString(module) + " is not implemented!");
    }
}

// Brings the banner in line with the present state: shown when it is wanted and its placement
// allows it, hidden otherwise. Locks, controller notices and show requests meet here, so it may be
// called repeatedly with nothing changed.
void AdvertisingManager::UpdateBannerVisibility(const std::string& placement, ResultCallback callback) {
    if (isNeedShowBanner_ && IsAdModuleByPlacementAvailable(AdModule::Banner, placement, nullptr)) {
        bannerController_->ShowBanner(placement, std::move(callback));
        return;
    }
    bannerController_->HideBanner(nullptr);
}

void AdvertisingManager::TryHideAdByModule(AdModule module, ResultCallback callback) {
    if (!interstitialController_) {
        // Unlike a show request, which answers NotAvailable before the start, a hide request
        // answers Error.
        if (callback) callback(AdActionResultType::Error);
        return;
    }
    switch (module) {
        case AdModule::Banner:
            // Cleared before hiding, so that a later evaluation, such as the one after an unlock,
            // does not bring the banner back.
            isNeedShowBanner_ = false;
            bannerController_->HideBanner(std::move(callback));
            return;
        case AdModule::RewardedVideo: rewardedVideoController_->HideAd(std::move(callback)); return;
        case AdModule::Interstitial: interstitialController_->HideAd(std::move(callback)); return;
        default: loom::Log::Error(ToString(module) + " is not implemented!");
    }
}

// Adds a reason that blocks the module until it is removed. Reasons may be added before the start,
// since the lists exist from construction. A full-screen ad already running is not closed; the
// lock affects the checks that follow.
void AdvertisingManager::LockAd(AdModule module, const std::string& reason) {
    auto found = lockAdReasons_.find(module);
    if (found == lockAdReasons_.end()) {
        loom::Log::Warning("[AdvertisingManager] " + ToString(module) + " has no lock list; lock " + reason + " ignored");
        return;
    }
    // The same reason may be listed more than once: two locks with one reason need two unlocks.
    found->second.push_back(reason);
    // The banner reacts at once, because it stays on screen instead of being requested anew. The
    // pointer is null before Initialize, when there is no banner to update.
    if (module == AdModule::Banner && bannerController_)
        UpdateBannerVisibility(bannerController_->AdvertisingPlacement(), nullptr);
}

// Takes away one occurrence of the reason. A reason that is not listed changes nothing, and the
// module stays locked while any other reason remains.
void AdvertisingManager::UnlockAd(AdModule module, const std::string& reason) {
    auto found = lockAdReasons_.find(module);
    if (found == lockAdReasons_.end()) {
        loom::Log::Warning("[AdvertisingManager] " + ToString(module) + " has no lock list; unlock " + reason + " ignored");
        return;
    }
    auto listed = std::find(found->second.begin(), found->second.end(), reason);
    if (listed != found->second.end()) found->second.erase(listed);
    if (module == AdModule::Banner && bannerController_)
        UpdateBannerVisibility(bannerController_->AdvertisingPlacement(), nullptr);
}

std::shared_ptr<Abs::RewardedVideoPlacementSettings> AdvertisingManager::GetPlacementSettings(
    const std::string& placement) {
    // Before Initialize the caller gets the same exception and text as for an unknown placement,
    // so one handler covers both cases.
    if (!adsRewardedVideoPlacementsController_)
        throw General::InvalidOperationException("Placement " + placement + " is not valid");
    return adsRewardedVideoPlacementsController_->GetPlacementSettings(placement,
                                                                       AdvertisingNecessaryInfo().CurrentPlayerLevel());
}

// Notices of the controllers, on the main thread.

void AdvertisingManager::Controller_OnAdRespond(AdModule module, std::int32_t, AdActionResultType result,
                                                const std::string& error, const std::string&, const std::string&) {
    // Evaluates the loaded banner for its current placement; it is shown only if isNeedShowBanner_
    // is set and the rules allow it.
    if (module == AdModule::Banner && result == AdActionResultType::Success)
        UpdateBannerVisibility(bannerController_->AdvertisingPlacement(), nullptr);
    // Stored before the listeners are called, so one that asks for a show sees the new value. A
    // success clears the earlier error, which CheckAdShowByError would otherwise still append to
    // its text.
    if (IsFullScreen(module)) lastAdRequestErrors_[module] = result == AdActionResultType::Success ? "" : error;
    if (onAdRespond_.HasHandlers()) onAdRespond_(module, result);
    // Follows the event, so the listeners have heard of the response before the default placement
    // is requested.
    if (module == AdModule::Banner && result == AdActionResultType::Success)
        TryShowAdByModule(AdModule::Banner, AdPlacementType::DefaultPlacement, nullptr);
}

// Listeners hear of each result, but the counter and the sound event follow only a successful
// show.
void AdvertisingManager::Controller_OnAdShow(AdModule module, AdActionResultType result, std::int32_t,
                                             const std::string&, const std::string&, const std::string&) {
    if (onAdShow_.HasHandlers()) onAdShow_(module, result);
    if (result != AdActionResultType::Success) return;
    // Read by the CrossPromoPresentationOffset rule to find the position of the next interstitial.
    // Rewarded videos do not count.
    if (module == AdModule::Interstitial) ++interstitialTimesShown_;
    // Controller_OnAdHide dispatches the opposite event with the same reason, so the two have to
    // be kept as a pair.
    if (IsFullScreen(module))
        General::Ioc::EventDispatcher::Dispatch(std::make_shared<Abs::ChangeSoundStateEvent>(true, SoundReason));
}

void AdvertisingManager::Controller_OnAdHide(AdModule module, AdActionResultType result, const std::string&,
                                             const std::string&) {
    // Restores the banner hidden before the ad. This can work only if the controller already
    // reports that it is not showing, because the banner check refuses while a full-screen ad
    // runs.
    if (IsFullScreen(module)) UpdateBannerVisibility(bannerController_->AdvertisingPlacement(), nullptr);
    if (onAdHide_.HasHandlers()) onAdHide_(module, result);
    if (!IsFullScreen(module)) return;
    General::IClock& clock = clock_ ? *clock_ : General::IClock::Default();
    // The time is taken at closing, and for rewarded videos too. With a delay of 60 seconds, an ad
    // opened at 0 and closed at 30 holds back the next interstitial until 90.
    lastInterstitialShowDateTime_ = clock.Now();
    General::Ioc::EventDispatcher::Dispatch(std::make_shared<Abs::ChangeSoundStateEvent>(false, SoundReason));
}

void AdvertisingManager::Controller_OnAdClick(AdModule module, const std::string&, const std::string&) {
    if (onAdClick_.HasHandlers()) onAdClick_(module);
}

// Pacing.

bool AdvertisingManager::IsInterstitialDelayEnded() const {
    // Read before the early return, so missing test data throws even when no ad has been shown
    // yet.
    const float delay = InGameAdvertisingAbTestData().DelayBetweenInterstitials();
    // No full-screen ad has closed so far, so the first interstitial does not wait.
    if (!lastInterstitialShowDateTime_) return true;
    const General::IClock& clock = clock_ ? *clock_ : General::IClock::Default();
    const double elapsed = std::chrono::duration<double>(clock.Now() - *lastInterstitialShowDateTime_).count();
    // The comparison includes the limit: a delay of 30 ends at exactly 30 seconds.
    return elapsed >= static_cast<double>(delay);
}

float AdvertisingManager::InactivityTime() const {
    // Without a timer there is no idle time to measure, so 0 is reported and no timer is made just
    // for the question.
    if (!InactivityTimer::HasFoundInstance()) return 0.0f;
    InactivityTimer* timer = InactivityTimer::InstanceIfExist();
    return timer ? timer->InactivityTime() : 0.0f;
}

// Starts the inactivity ads: the timer's updates lead to OnInactivityTick, and the given condition
// is handed to the timer. Call it once, because each call adds another handler to the timer's
// event.
void AdvertisingManager::CreateInactivityTimer(std::function<bool()> checkCondition) {
    InactivityTimer* timer = InactivityTimer::Instance();
    if (!timer) {
        loom::Log::Warning("[AdvertisingManager] no inactivity timer could be made");
        return;
    }
    std::weak_ptr<AdvertisingManager> weak = weak_from_this();
    // The timer is reached through a global instance, so the handler holds a weak pointer and does
    // nothing once the manager is gone.
    timer->OnUpdateInactivityTimer() += [weak] {
        if (auto self = weak.lock()) self->OnInactivityTick();
    };
    timer->SetUpdateTimerCondition(std::move(checkCondition));
}

void AdvertisingManager::OnInactivityTick() {
    // Asked first because this runs on each timer update: a refused TryShowAdByModule could send
    // an analytics report every time.
    if (!IsAdModuleByPlacementAvailable(AdModule::Interstitial, AdPlacementType::Inactivity, nullptr)) return;
    // The timer is reset whatever the result, so a failed show also starts the idle period again.
    // The callback captures nothing and can run after the manager is gone.
    TryShowAdByModule(AdModule::Interstitial, AdPlacementType::Inactivity, [](AdActionResultType) {
        if (InactivityTimer::HasFoundInstance())
            if (InactivityTimer* timer = InactivityTimer::InstanceIfExist()) timer->ResetInactivityTimer();
    });
}

// Acts on the return to the foreground, not on leaving it. The interstitial is requested through
// the scheduler with no delay instead of inside the notice, and TryShowAdByModule applies the
// usual rules when the call runs.
void AdvertisingManager::OnApplicationEnteredBackground(bool isBackground) {
    if (isBackground) return;
    auto scheduler = scheduler_;
    if (!scheduler) return;
    std::weak_ptr<AdvertisingManager> weak = weak_from_this();
    // The weak pointer lets a call still waiting in the scheduler end without effect when the
    // manager has been destroyed meanwhile.
    scheduler->CallMethodWithDelay(this, General::Action([weak] {
                                       if (auto self = weak.lock())
                                           self->TryShowAdByModule(AdModule::Interstitial, AdPlacementType::Background,
                                                                   nullptr);
                                   }),
                                   0.0f, true);
}

}  // namespace Modules::Advertising
