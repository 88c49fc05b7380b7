/*
 * Brings the analytics back-ends up and routes each call to those that have started.
 * InitializeService subscribes to the outcome and runs Initialize, which prepares the back-ends
 * and passes them to the ServicesInitializer base; the base reports changes through
 * AvailableServices_OnCollectionChanged. That handler publishes a new immutable list for each
 * change, so Distribute and SendTo read a snapshot without taking the mutex. Untyped calls go
 * through Distribute and typed ones through SendTo, both behind the same event filter.
 */
#include "analytics/processor/AnalyticsProcessor.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "analytics/AnalyticsClock.h"
#include "analytics/tracker/CommonGameAnalyticsTracker.h"
#include "core/contracts/analytics/IAnalyticsManagerSettings.h"
#include "core/helpers/CustomDebug.h"
#include "core/ioc/IServiceContainer.h"
#include "core/startup/Services.h"
#include "core/system/StringFormat.h"
#include "engine/os/Log.h"
#include "engine/os/Random.h"
#include "platform/kiln/PersistentStorage.h"
#include "platform/utilities/DeviceInfo.h"

namespace Modules::Analytics {

using General::InitializationStatus;
using General::Type;
namespace Abs = General::Abstraction;

namespace {

constexpr const char* kPrefix = "[AnalyticsProcessor] ";

// typeid on the reference gives the run-time class of the back-end, not the interface.
const Type* ClassOf(const Abs::IAnalyticsService& service) { return Type::FindByCppType(typeid(service)); }

// Rethrows to reach the message. A null pointer and an exception not derived from std::exception
// both end as "unknown error".
std::string ErrorText(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

Abs::InstallData NewInstallData() {
    return {loom::Random::NewGuid(), AnalyticsClock::FormatGeneral(AnalyticsClock::UtcNow())};
}

}  // namespace

// An empty list is stored at once because the readers dereference the loaded pointer without a
// null check.
AnalyticsProcessor::AnalyticsProcessor() { availableAnalyticsServices_.store(std::make_shared<const Started>()); }

// The handler points at this object, so it must be gone from the event before the object is. A
// handler built from the same object and method stands for the one added in InitializeService.
AnalyticsProcessor::~AnalyticsProcessor() {
    OnInitialized().Remove(General::IInitializationResultNotifier::InitializedEvent::Handler(
        this, &AnalyticsProcessor::OnOutcome));
}

void AnalyticsProcessor::InitializeService(General::Ioc::IServiceContainer& container,
                                           CompleteCallback onCompleteCallback, ErrorCallback onErrorCallback) {
    // The callbacks are stored before any step that can fail, since OnOutcome and the error paths
    // below take them from these fields.
    onComplete_ = std::move(onCompleteCallback);
    onError_ = std::move(onErrorCallback);
    std::vector<Service> services;
    try {
        auto settings = container.GetService<Abs::IAnalyticsManagerSettings>();
        if (!settings) {
            loom::Log::Error(std::string(kPrefix) + "no analytics settings registered; the processor fails");
            // The flag is set and both fields are emptied before the callback runs, so a callback
            // that leads back here finds nothing left to call.
            outcomeHandled_ = true;
            onComplete_ = nullptr;
            if (ErrorCallback onError = std::exchange(onError_, nullptr)) onError(this, InitializationStatus::Failed);
            return;
        }
        services = settings->Services();
        // Subscribing comes before Initialize so that an outcome reported while Initialize is
        // still running is not missed.
        OnInitialized().Add(General::IInitializationResultNotifier::InitializedEvent::Handler(
            this, &AnalyticsProcessor::OnOutcome));
        Initialize(services);
    } catch (const std::exception& error) {
        loom::Log::Error(std::string(kPrefix) + "start failed: " + error.what());
        // An exception can also arrive after the outcome was handed on, for instance from a
        // callback. It is then only logged, because the start-up queue must get one outcome.
        // Setting the flag also makes OnOutcome ignore a status that comes after a failed start.
        if (!outcomeHandled_) {
            outcomeHandled_ = true;
            onComplete_ = nullptr;
            if (ErrorCallback onError = std::exchange(onError_, nullptr)) onError(this, InitializationStatus::Failed);
        }
    }
}

// Takes the first outcome only: the handler removes itself, and the flag stops it if an error path
// has already answered.
void AnalyticsProcessor::OnOutcome(InitializationStatus status) {
    OnInitialized().Remove(General::IInitializationResultNotifier::InitializedEvent::Handler(
        this, &AnalyticsProcessor::OnOutcome));
    if (outcomeHandled_) return;
    outcomeHandled_ = true;
    // The callbacks are the start-up queue's, which holds this processor: they are let go once
    // called, so neither keeps the other alive.
    CompleteCallback onComplete = std::exchange(onComplete_, nullptr);
    ErrorCallback onError = std::exchange(onError_, nullptr);
    // Warning and Failed go to the error callback along with the status; any other status counts
    // as complete, and its value is not passed on.
    if (status == InitializationStatus::Warning || status == InitializationStatus::Failed) {
        if (onError) onError(this, status);
        return;
    }
    if (onComplete) onComplete();
}

// The order matters: the back-ends are recorded in given_, get the install data, then the device
// id, and only then does the base start them. Null entries are skipped at every step.
void AnalyticsProcessor::Initialize(const std::vector<Service>& analyticsServices) {
    const Abs::InstallData installData = GetInstallData();
    General::CustomDebug::Log("Install Data: uid " + installData.uid + ", date " + installData.date);
    {
        // given_ must be filled before the base starts, because the collection handler ignores a
        // back-end it can't find there. The lock ends with this block: that handler takes the same
        // non-recursive mutex, and holding it during the start could deadlock.
        std::lock_guard lock(changeMutex_);
        for (const auto& service : analyticsServices)
            if (service && std::find(given_.begin(), given_.end(), service) == given_.end()) given_.push_back(service);
    }
    for (const auto& service : analyticsServices)
        if (service) service->SetInstallData(installData);
    // The base is started inside the callback, so no back-end starts before it has been given the
    // device id.
    General::HelperClasses::DeviceInfo::RequestDeviceId([&](const std::string& deviceId) {
        for (const auto& service : analyticsServices)
            if (service) service->SetDeviceId(deviceId);
        std::vector<General::ServicesInitializer::BackEnd> backEnds;
        for (const auto& service : analyticsServices)
            if (service) backEnds.push_back(service);
        ServicesInitializer::Initialize(backEnds);
    });
}

// The trackers start whatever the status is. An exception from them is logged here and does not
// reach the base class that makes this call.
void AnalyticsProcessor::AfterInitializationCallback(InitializationStatus) {
    try {
        if (trackersStart_) trackersStart_();
        else CommonGameAnalyticsTracker::Initialize();
    } catch (const std::exception& error) {
        loom::Log::Error(std::string(kPrefix) + "trackers did not start: " + error.what());
    }
}

// Copies the current list, changes the copy and publishes it. The mutex keeps two changes from
// starting out of the same list, where the later store would lose the earlier change.
void AnalyticsProcessor::AvailableServices_OnCollectionChanged(const General::ServicesInitializer&,
                                                               const General::CollectionChange& change) {
    std::lock_guard lock(changeMutex_);
    Service service;
    // The cast to IInitializable matters: with several bases, that part of the object can have
    // another address than the IAnalyticsService part. The loop recovers the owning pointer that
    // belongs to the reported item.
    for (const auto& given : given_)
        if (static_cast<General::IInitializable*>(given.get()) == change.item) service = given;
    if (!service) return;
    const Type* type = ClassOf(*service);
    auto current = availableAnalyticsServices_.load();
    auto next = std::make_shared<Started>(*current);
    auto same = [&](const auto& entry) { return entry.second == service; };
    // The entry is removed for every action and appended again only for Add. A repeated Add
    // therefore moves the back-end to the end instead of listing it twice: [A, B] with Add of A
    // becomes [B, A].
    next->erase(std::remove_if(next->begin(), next->end(), same), next->end());
    if (change.action == General::CollectionChangeAction::Add) next->emplace_back(type, service);
    availableAnalyticsServices_.store(std::move(next));
}

std::vector<std::pair<const Type*, AnalyticsProcessor::Service>> AnalyticsProcessor::StartedServices() const {
    // Returns a copy, so later starts and stops don't show in it.
    return *availableAnalyticsServices_.load();
}

// Types are compared by address against the run-time class of each back-end, so asking for a base
// class or an interface finds nothing. A miss gives null and a warning.
std::shared_ptr<Abs::IAnalyticsService> AnalyticsProcessor::GetServiceByType(const Type& type) {
    for (const auto& [started, service] : *availableAnalyticsServices_.load())
        if (started == &type) return service;
    General::CustomDebug::LogWarning("Service with type " + type.FullName() + " is empty");
    return nullptr;
}

// A missing service is not remembered, so each call asks again until one is found; from then on
// the source is no longer consulted.
AnalyticsProcessor::Sampling AnalyticsProcessor::EventsSamplingService() {
    if (auto held = eventsSamplingService_.load()) return held;
    Sampling found = samplingSource_ ? samplingSource_() : General::Services::EventsSamplingService();
    if (found) eventsSamplingService_.store(found);
    return found;
}

// Lets the event through unless it is plainly blocked: no sampling service, blocking turned off
// for the module, or an exception all give true. The module is the back-end's full class name and
// the match is exact, so with "level_up" on the list, "level_up" is stopped and "Level_Up" passes.
bool AnalyticsProcessor::IsEventSendingAvailable(const Type& type, const std::string& eventName) {
    try {
        auto sampling = EventsSamplingService();
        if (!sampling) return true;
        const std::string& module = type.FullName();
        if (!sampling->IsBlockingEventsEnabledForModule(module)) return true;
        const auto blocked = sampling->FindBlockedEventsListForModule(module);
        return std::find(blocked.begin(), blocked.end(), eventName) == blocked.end();
    } catch (const std::exception& error) {
        loom::Log::Error(std::string(kPrefix) + "event filter failed (" + error.what() + "); the event passes");
        return true;
    }
}

template <class Call>
void AnalyticsProcessor::Distribute(const std::string& name, const char* what, Call&& call) {
    // The local pointer keeps this snapshot alive through the loop, even when a newer list is
    // published meanwhile.
    const auto started = availableAnalyticsServices_.load();
    for (const auto& [type, service] : *started) {
        // The filter is asked for each back-end, so one event can reach some and be held from
        // others. An entry without a known class can't be looked up and gets the event unfiltered.
        if (type && !IsEventSendingAvailable(*type, name)) continue;
        // The try sits inside the loop so that a throwing back-end doesn't end the round for those
        // after it.
        try {
            call(*service);
        } catch (...) {
            loom::Log::Error(std::string(kPrefix) + (type ? type->FullName() : std::string("a back-end")) +
                             " failed on " + what + " '" + name + "': " + ErrorText(std::current_exception()));
        }
    }
}

template <class Call>
void AnalyticsProcessor::SendTo(const Type& type, const std::string& name, const char* firstPart, Call&& call) {
    // The filter comes before the lookup, so a blocked event is dropped silently even when its
    // back-end has not started.
    if (!IsEventSendingAvailable(type, name)) return;
    const auto started = availableAnalyticsServices_.load();
    for (const auto& [startedType, service] : *started) {
        if (startedType != &type) continue;
        try {
            call(*service);
        } catch (...) {
            loom::Log::Error(std::string(kPrefix) + type.FullName() + " failed on '" + name +
                             "': " + ErrorText(std::current_exception()));
        }
        // Leaves after the matching back-end even if it threw, so the error below is logged only
        // when no started back-end has this class.
        return;
    }
    loom::Log::Error(General::StringFormat(firstPart, type.FullName()) + "Service is not available");
}

void AnalyticsProcessor::SendEvent(const std::string& eventName, const EventParameters& parameters) {
    // Capturing by reference works because Distribute makes all its calls before it returns; the
    // lambda must not be kept for later.
    Distribute(eventName, "event", [&](Abs::IAnalyticsService& s) { s.SendEvent(eventName, parameters); });
}

void AnalyticsProcessor::SendEvent(const Type& type, const std::string& eventName, const EventParameters& parameters) {
    SendTo(type, eventName, "Can't send event to service with type {0}. ",
           [&](Abs::IAnalyticsService& s) { s.SendEvent(eventName, parameters); });
}

void AnalyticsProcessor::SendConversionEvent(const std::string& eventName, const ConversionEventParameters& parameters) {
    Distribute(eventName, "conversion event",
               [&](Abs::IAnalyticsService& s) { s.SendConversionEvent(eventName, parameters); });
}

void AnalyticsProcessor::SendConversionEvent(const Type& type, const std::string& eventName,
                                             const ConversionEventParameters& parameters) {
    SendTo(type, eventName, "Can't send conversion event to service with type {0}. ",
           [&](Abs::IAnalyticsService& s) { s.SendConversionEvent(eventName, parameters); });
}

void AnalyticsProcessor::SendImpressionEvent(const std::string& eventName, const std::string& impressionJsonData,
                                             const std::string& adIdentifier, float revenue,
                                             const std::string& sessionId) {
    Distribute(eventName, "impression event", [&](Abs::IAnalyticsService& s) {
        s.SendImpressionEvent(eventName, impressionJsonData, adIdentifier, revenue, sessionId);
    });
}

void AnalyticsProcessor::SendImpressionEvent(const Type& type, const std::string& eventName,
                                             const std::string& impressionJsonData, const std::string& adIdentifier,
                                             float revenue, const std::string& sessionId) {
    SendTo(type, eventName, "Can't send impression event to service with type {0}. ", [&](Abs::IAnalyticsService& s) {
        s.SendImpressionEvent(eventName, impressionJsonData, adIdentifier, revenue, sessionId);
    });
}

void AnalyticsProcessor::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
    // The property name goes through the same filter as event names, so a blocked entry with that
    // name stops the property too.
    Distribute(propertyName, "user property",
               [&](Abs::IAnalyticsService& s) { s.SetUserProperty(propertyName, propertyValue); });
}

void AnalyticsProcessor::SetUserProperty(const Type& type, const std::string& propertyName,
                                         const std::string& propertyValue) {
    SendTo(type, propertyName, "Can't set property in service with type {0}. ",
           [&](Abs::IAnalyticsService& s) { s.SetUserProperty(propertyName, propertyValue); });
}

namespace {
// Guards runIdentity and also the whole read, make and store sequence in GetInstallData; without
// it, two first callers could each make a different uid.
std::mutex installDataMutex;
// Set only when the storage throws.
std::optional<Abs::InstallData> runIdentity;
}  // namespace

void AnalyticsProcessor::ResetInstallDataForTesting() {
    std::lock_guard lock(installDataMutex);
    runIdentity.reset();
}

Abs::InstallData AnalyticsProcessor::GetInstallData() {
    std::lock_guard lock(installDataMutex);
    // Once an identity was made for this run it wins over the storage until it is reset, so the
    // uid doesn't change halfway even if the storage works again.
    if (runIdentity) return *runIdentity;
    try {
        Abs::InstallData data{Kiln::PersistentStorage::Get(InstallUidKey), Kiln::PersistentStorage::Get(InstallDateKey)};
        // The two halves belong together: with a stored uid but an empty date, both are made anew,
        // and the old uid is overwritten.
        if (!data.uid.empty() && !data.date.empty()) return data;
        data = NewInstallData();
        const bool stored = Kiln::PersistentStorage::Set(InstallUidKey, data.uid) &&
                            Kiln::PersistentStorage::Set(InstallDateKey, data.date);
        if (!stored) loom::Log::Error(std::string(kPrefix) + "install data not stored; it is made again next run");
        return data;
    } catch (const std::exception& error) {
        loom::Log::Error(std::string(kPrefix) + "persistent storage failed (" + error.what() +
                         "); using an install identity for this run only");
        runIdentity = NewInstallData();
        return *runIdentity;
    }
}

}  // namespace Modules::Analytics
