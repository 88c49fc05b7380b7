/*
 * Starts the service layer through an initialization queue and tells the game when it may go on.
 * InitServices stores the callbacks, and InitializeServices finds a configuration, hooks this
 * object to the queue and applies it. Completion, a stopping error, a missing configuration and a
 * timeout all end in FinishServicesBoot, which calls the stored callback once. That callback
 * doubles as state: while it is still stored, the game is waiting, and ServiceStartWatch keeps
 * checking the time of the service being started. The A/B test data objects are made on first
 * request and then shared.
 */
#include <fmt/format.h>

#include "analytics/revenue/AdRevenueAbTestData.h"
#include "analytics/revenue/CountriesGroupsSettings.h"
#include "core/contracts/platform/IAdvertisingIdentifier.h"
#include "core/startup/PlayerAnswerWait.h"
#include "engine/os/Log.h"
#include "engine/runtime/Time.h"
#include "game/services/AdvertisingAbTestData.h"
#include "game/services/ZvAbTestData.h"
#include "game/state/MyDebug.h"
#include "game/state/StatePersister.h"
#include "platform/inappupdate/InAppUpdateAbTestData.h"

using Modules::General::InitializationQueue;
using Modules::General::InitializationQueueConfiguration;
using Modules::General::InitializationStatus;
using ServiceObject = Modules::General::Object;

void StatePersister::InitServices(ServicesCallback onInitialised, ServicesCallback onAdvertisingIdentifierServiceInitialised) {
    // The flag means that start-up has begun, not that it has ended: a second call gets its
    // onInitialised at once and leaves the stored callbacks as they are.
    if (_servicesInitialised) {
        if (onInitialised) onInitialised();
        return;
    }
    _servicesInitialised = true;
    // Both callbacks must be stored before InitializeServices runs, because without a
    // configuration it reaches FinishServicesBoot before it returns.
    _onServicesInitialised = std::move(onInitialised);
    _onAdvertisingIdentifierServiceInitialised = std::move(onAdvertisingIdentifierServiceInitialised);
    MyDebug::Log("[SP] Init services");
    InitializeServices(std::string(kProjectName));
}

const std::shared_ptr<Modules::Advertising::DefaultAdvertisingTestData>& StatePersister::advertisingAbTestData() {
    if (!advertisingAbTestData_) advertisingAbTestData_ = std::make_shared<AdvertisingAbTestData>();
    return advertisingAbTestData_;
}

const std::shared_ptr<Modules::General::InAppUpdate::InAppUpdateAbTestData>& StatePersister::inAppUpdateAbTestData() {
    if (!inAppUpdateAbTestData_) {
        inAppUpdateAbTestData_ = std::make_shared<Modules::General::InAppUpdate::InAppUpdateAbTestData>();
    }
    return inAppUpdateAbTestData_;
}

const std::shared_ptr<Modules::Analytics::AdRevenueAbTestData>& StatePersister::adRevenueAbTestData() {
    if (!adRevenueAbTestData_) {
        // The country groups are asked for at the first call only; later calls return the same
        // object.
        adRevenueAbTestData_ = std::make_shared<Modules::Analytics::AdRevenueAbTestData>(
            Modules::Analytics::CountriesGroupsSettings::Instance().CountriesGroups());
    }
    return adRevenueAbTestData_;
}

const std::shared_ptr<ZvAbTestData>& StatePersister::remoteSettings() {
    if (!remoteSettings_) remoteSettings_ = std::make_shared<ZvAbTestData>();
    return remoteSettings_;
}

const std::shared_ptr<Modules::General::Abstraction::RemoteAvailabilityAbTestData>&
StatePersister::remoteAvailabilityAbTestData() {
    if (!remoteAvailabilityAbTestData_) {
        remoteAvailabilityAbTestData_ = std::make_shared<Modules::General::Abstraction::RemoteAvailabilityAbTestData>();
    }
    return remoteAvailabilityAbTestData_;
}

void StatePersister::SetQueueConfiguration(std::optional<InitializationQueueConfiguration> configuration) {
    // Passing an empty optional still counts as a choice: InitializeServices then skips Load,
    // finds no configuration and starts the game without services.
    queueConfigurationSet_ = true;
    queueConfiguration_ =
        configuration ? std::make_shared<InitializationQueueConfiguration>(std::move(*configuration)) : nullptr;
}

void StatePersister::InitializeServices(const std::string& projectName) {
    // This hook runs before the configuration is looked up, so one set from inside it takes the
    // place of the loaded one.
    if (registerServiceSettings) registerServiceSettings(*this, projectName);

    if (!queueConfigurationSet_) {
        if (auto loaded = InitializationQueueConfiguration::Load()) {
            queueConfiguration_ = std::make_shared<InitializationQueueConfiguration>(std::move(*loaded));
        }
    }
    if (!queueConfiguration_) {
        // Nothing to start: the game goes on without the service layer.
        loom::Log::Error("[SP] No InitializationQueueConfiguration; starting without services");
        FinishServicesBoot();
        return;
    }

    InitializationQueue& queue = queue_ ? *queue_ : InitializationQueue::Instance();
    // The queue outlives this object (the process's one queue): what it calls back holds a handle,
    // so a later start-up never reaches a destroyed state object.
    const loom::Handle<StatePersister> self(this);
    queue.OnServicePreInit() += [self](const ServiceObject& service) {
        if (StatePersister* sp = self.Get()) sp->OnServicePreInit(service);
    };
    queue.OnServicePostInit() += [self] {
        if (StatePersister* sp = self.Get()) sp->OnServicePostInit();
    };
    queue.SetOnError([self](const ServiceObject& module, InitializationStatus status) {
        if (StatePersister* sp = self.Get()) sp->InitializationQueue_OnError(module, status);
    });
    queue.SetOnComplete([self] {
        if (StatePersister* sp = self.Get()) sp->InitializationQueue_OnComplete();
    });
    // The time and the empty name are set before the watch starts, so the wait for the first
    // service is measured too. The watch is started ahead of Apply; if the queue finishes within
    // that call, the loop condition ends the watch.
    serviceStartedAt_ = loom::Time::RealtimeSinceStartup();
    serviceStarting_.clear();
    StartRoutine(ServiceStartWatch());
    queue.Apply(*queueConfiguration_);
}

void StatePersister::OnServicePreInit(const ServiceObject& service) {
    serviceStarting_ = service.GetType() ? service.GetType()->Name() : std::string("?");
    serviceStartedAt_ = loom::Time::RealtimeSinceStartup();
    MyDebug::Log("[SP] OnServicePreInit: " + serviceStarting_);
    // OnServicePostInit is not told which service it follows, so this flag carries the knowledge
    // over from here.
    if (service.Is<Modules::General::Utilities::IAdvertisingIdentifier>()) {
        _advertisingIdentifierServiceInitialisationStarted = true;
    }
}

void StatePersister::OnServicePostInit() {
    MyDebug::Log("[SP] OnServicePostInit");
    serviceStartedAt_ = loom::Time::RealtimeSinceStartup();
    // With no name set, a timeout between two services is logged against the start-up queue and
    // not against the service that has just finished.
    serviceStarting_.clear();
    if (_advertisingIdentifierServiceInitialisationStarted && _onAdvertisingIdentifierServiceInitialised) {
        _onAdvertisingIdentifierServiceInitialised();
    }
}

void StatePersister::InitializationQueue_OnError(const ServiceObject& module, InitializationStatus status) {
    const std::string service = module.GetType() ? module.GetType()->FullName() : std::string("?");
    const std::string line =
        fmt::format("[SP] InitializationQueue_OnError {0} {1}", service, Modules::General::ToString(status));
    // A Warning lets the queue go on (a lookup with no network, say); any other status stops it for
    // good: the game goes on without the rest.
    if (status == InitializationStatus::Warning) {
        loom::Log::Warning(line);
        return;
    }
    loom::Log::Error(line);
    // This also uses up the callback, which ends ServiceStartWatch at its next check.
    FinishServicesBoot();
}

void StatePersister::InitializationQueue_OnComplete() {
    MyDebug::Log("[SP] InitializationQueue_OnComplete");
    _servicesInitialisationIsComplete = true;
    // The ads hook runs before the waiting callback, so the game code called there finds it done.
    // If the watch has already given up, a late completion still gets here and runs the hook,
    // while FinishServicesBoot finds nothing left to call.
    if (initializeAdsFacade) initializeAdsFacade();
    FinishServicesBoot();
}

void StatePersister::FinishServicesBoot() {
    // The callback is moved out and the field cleared before the call. A moved-from std::function
    // has no guaranteed state, hence the explicit nullptr. A timeout followed by a late completion
    // thus calls it once, and a callback that looks at this object sees the boot as finished.
    ServicesCallback callback = std::move(_onServicesInitialised);
    _onServicesInitialised = nullptr;
    if (callback) callback();
}

loom::Routine StatePersister::ServiceStartWatch() {
    // The loop also ends at once when InitServices was given no onInitialised, since nobody is
    // waiting then.
    while (!_servicesInitialisationIsComplete && _onServicesInitialised) {
        // A service waiting for the player's answer to a popup is not given up on; its time counts
        // from the answer.
        if (Modules::General::PlayerAnswerWait::IsWaiting()) serviceStartedAt_ = loom::Time::RealtimeSinceStartup();
        // The limit applies to each service, not to the whole start-up, because pre-init and
        // post-init both reset the time. With a limit of 20 s, a service begun at 5 s is given up
        // on at 25 s; if it waits for a popup answered at 12 s, that moves to 32 s. Giving up only
        // releases the game: the queue itself is not stopped here.
        if (loom::Time::RealtimeSinceStartup() - serviceStartedAt_ >= serviceStartTimeoutSeconds_) {
            loom::Log::Error(fmt::format("[SP] {} has not answered within {} s; starting without the services still due",
                                         serviceStarting_.empty() ? std::string("The start-up queue") : serviceStarting_,
                                         serviceStartTimeoutSeconds_));
            FinishServicesBoot();
            break;
        }
        co_await loom::NextFrame{};
    }
}
