/*
 * Turns listed service entries into objects and starts them as a chain driven by the services' own
 * reports. Apply creates and sorts the objects in a Run; StartHead takes the first one out, arms
 * the watch and starts it; OnReported passes it to Complete for binding, and StartNextOrComplete
 * goes back to StartHead until the Run is empty. The watch component polls a shared WatchState
 * and, through PassOver, moves the chain past a silent service. Callbacks carry their Run and
 * Pending, so a report from a replaced run or a passed-over service can be told from a current
 * one.
 */
#include "core/startup/InitializationQueue.h"

#include <algorithm>
#include <set>

#include "core/contracts/platform/AndroidTarget.h"
#include "core/helpers/CustomDebug.h"
#include "core/ioc/ServiceFluentDescriptor.h"
#include "core/startup/PlatformInfo.h"
#include "core/startup/Services.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Templates.h"

namespace Modules::General {

// Shared by the queue, which fills it for the service being started, and the watch component,
// which polls it. Shared ownership lets the component keep ticking after the queue is gone: it
// then finds active false.
struct InitializationQueue::WatchState {
    std::string serviceName;
    double startedAt = 0;
    bool active = false;
    bool warned = false;
    std::function<bool()> awaitingPlayer;  // true while the service waits for the player's answer
    std::function<void()> onLimit;         // passes the service over
};

// Names a service that has not reported within kReportWarningSeconds of real time, and passes it over
// unless it is waiting for the player.
class InitializationQueueWatch final : public loom::Component {
public:
    explicit InitializationQueueWatch(std::shared_ptr<InitializationQueue::WatchState> state)
        : state_(std::move(state)) {}

protected:
    void Update() override {
        auto& state = *state_;
        if (!state.active || state.warned) return;
        if (loom::Time::RealtimeSinceStartup() - state.startedAt < InitializationQueue::kReportWarningSeconds) return;
        // startedAt is not moved while the player decides, so once 10 seconds have passed this
        // answer alone holds the service, and it is asked again on each update.
        if (state.awaitingPlayer && state.awaitingPlayer()) return;
        state.warned = true;
        CustomDebug::Write(LogLevel::Warning, "InitializationQueue: " + state.serviceName +
                                                  " has not reported its start after 10 seconds; going on without it");
        // Called through a copy because PassOver calls Watch, which overwrites state.onLimit;
        // without the copy the function would be destroyed while it runs.
        if (auto onLimit = state.onLimit) onLimit();
    }

private:
    std::shared_ptr<InitializationQueue::WatchState> state_;
};

namespace {

// Lives on the object made from a service template while the service is bound: when the object goes,
// the registration goes with it, so the container never hands out the destroyed component.
class InitializationQueueBindingGuard final : public loom::Component {
public:
    InitializationQueueBindingGuard(std::weak_ptr<bool> queueAlive, Ioc::IServiceContainer& container,
                                    std::shared_ptr<Ioc::ServiceFluentDescriptor<>> descriptor, std::string name)
        : queueAlive_(std::move(queueAlive)), container_(container), descriptor_(std::move(descriptor)),
          name_(std::move(name)) {}

    ~InitializationQueueBindingGuard() override {
        // container_ is a plain reference, valid only as long as the queue is; the expired token
        // is checked before the reference is touched.
        if (queueAlive_.expired()) return;  // the queue and its container are gone
        // A destructor is noexcept by default, so an exception leaving it would end the process; a
        // failed removal is logged instead.
        try {
            if (container_.RemoveService(*descriptor_))
                CustomDebug::Write(LogLevel::Information, "InitializationQueue: " + name_ + " unbound, its object was destroyed");
        } catch (const std::exception& error) {
            CustomDebug::Write(LogLevel::Warning, "InitializationQueue: " + name_ + " not unbound: " + error.what());
        }
    }

private:
    std::weak_ptr<bool> queueAlive_;
    Ioc::IServiceContainer& container_;
    std::shared_ptr<Ioc::ServiceFluentDescriptor<>> descriptor_;
    std::string name_;
};

}  // namespace

// What one Apply call still has to start. stopped is set when the run fails, completes or is
// replaced by a newer Apply, and StartNextOrComplete then does nothing.
struct InitializationQueue::Run {
    std::vector<InitializableService> queue;
    bool stopped = false;
};

// The state of one started service, shared with its two callbacks so that a report arriving after
// the queue has moved on still finds its entry and flags.
struct InitializationQueue::Pending {
    InitializableService entry;
    bool reported = false;
    bool passedOver = false;  // the watch went on without it
};

namespace {

std::mutex assetsMutex;
// Built on first use, so an asset can be registered during static initialization. Callers hold
// assetsMutex for as long as they use the map.
std::map<std::string, Object, std::less<>>& Assets() {
    static std::map<std::string, Object, std::less<>> assets;
    return assets;
}

// The flag of the store this build targets. Any other target gives None, and Apply(configuration)
// then skips all configured bindings.
SupportedPlarforms BuildFlag() {
    switch (PlatformInfo::AndroidTarget()) {
        case AndroidTarget::GooglePlay: return SupportedPlarforms::Google;
        case AndroidTarget::Amazon: return SupportedPlarforms::Amazon;
        case AndroidTarget::Huawei: return SupportedPlarforms::Huawei;
        default: return SupportedPlarforms::None;
    }
}

// The component of `type` on the template's root, as a service object. The object lives across scene
// loads; the container only refers to it, and the binding goes when the object does (the guard above).
Object ComponentOf(loom::SceneObject& root, const Type& type) {
    for (loom::Component* component : root.GetComponents<loom::Component>()) {
        // The lookup uses the component's runtime type, so a class derived from the requested one
        // also matches; the first match wins.
        const Type* own = Type::FindByCppType(typeid(*component));
        if (!own || !own->IsAssignableTo(type)) continue;
        // own describes the most derived class, so the stored address must be that of the whole
        // object; with multiple inheritance the Component base may lie at a different address.
        void* mostDerived = dynamic_cast<void*>(component);
        // The empty deleter leaves ownership with the scene object, so dropping the last Object
        // does not delete the component.
        return Object(std::shared_ptr<void>(mostDerived, [](void*) {}), own);
    }
    return {};
}

}  // namespace

InitializationQueue& InitializationQueue::Instance() {
    static InitializationQueue queue(Services::Container());
    return queue;
}

InitializationQueue::InitializationQueue(Ioc::IServiceContainer& container)
    : defaultContainer_(container), watchState_(std::make_shared<WatchState>()) {}

InitializationQueue::~InitializationQueue() {
    // The watch component may outlive the queue, and the onLimit callback holds a raw this, so
    // both callbacks are cleared and the state is switched off.
    watchState_->active = false;
    watchState_->onLimit = nullptr;
    watchState_->awaitingPlayer = nullptr;
}

InitializationQueue& InitializationQueue::SetOnComplete(CompleteCallback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

InitializationQueue& InitializationQueue::SetOnError(ErrorCallback callback) {
    onError_ = std::move(callback);
    return *this;
}

InitializationQueue& InitializationQueue::AddService(const Type& serviceType, std::string serviceTemplate,
                                                     Object serviceAsset) {
    const auto* attribute = serviceType.GetAttribute<InitQueueServiceAttribute>();
    // Thrown before anything is appended, so a rejected type leaves the list unchanged.
    if (!attribute)
        throw ArgumentException("Type " + serviceType.Name() + " must implement by InitQueueServiceAttribute attribute!");
    InitializableService entry;
    entry.serviceType = &serviceType;
    entry.order = attribute->Order();
    entry.bindTo = attribute->BindTo();
    entry.serviceTemplate = std::move(serviceTemplate);
    entry.serviceAsset = std::move(serviceAsset);
    services_.push_back(std::move(entry));
    return *this;
}

void InitializationQueue::Apply(const InitializationQueueConfiguration& configuration) {
    const SupportedPlarforms flag = BuildFlag();
    std::set<const Type*> listed;
    for (const auto& binding : configuration.ServiceBindings()) {
        // An entry is kept when its mask contains the build's flag: in an Amazon build, Google
        // plus Amazon passes and Huawei alone is skipped.
        if (flag == SupportedPlarforms::None || !HasFlag(binding.supportedPlarforms, flag)) continue;
        const Type* type = TypeRegistry::Shared().Find(binding.serviceClass);
        if (!type) {
            CustomDebug::Write(LogLevel::Error, "Type " + binding.serviceClass +
                                                    " doesn't exists. Check your Initialization Queue Configurator");
            continue;
        }
        // A service started twice would wait for the first one's binding for ever.
        if (!listed.insert(type).second) {
            CustomDebug::Write(LogLevel::Error, "InitializationQueue: " + type->FullName() +
                                                    " is listed twice in the configuration; the second entry is skipped");
            continue;
        }
        Object asset;
        if (!binding.serviceAsset.empty()) {
            std::lock_guard lock(assetsMutex);
            auto found = Assets().find(binding.serviceAsset);
            // An unregistered name leaves asset empty, and CreateService then falls back to the
            // template or to the type's own CreateInstance.
            if (found != Assets().end()) asset = found->second;
        }
        AddService(*type, binding.serviceTemplate, std::move(asset));
    }
    // Starts the entries added earlier through AddService as well, not only those from the
    // configuration.
    Apply();
}

bool InitializationQueue::CreateService(const InitializableService& entry, InitializableService& created) const {
    // Works on a copy, so services_ keeps its plain entries and a later Apply can create fresh
    // objects from them. A template takes precedence over an asset, and an asset over
    // CreateInstance; a false result makes Apply leave the entry out.
    created = entry;
    if (!entry.serviceTemplate.empty()) {
        loom::SceneObject* root = loom::Templates::Instantiate(entry.serviceTemplate);
        if (!root) return false;
        loom::DontDestroyOnLoad(root);
        created.registerable = ComponentOf(*root, *entry.serviceType);
        created.templateObject = root;
    } else if (entry.serviceAsset) {
        created.registerable = entry.serviceAsset;
    } else {
        created.registerable = entry.serviceType->CreateInstance();
    }
    return static_cast<bool>(created.registerable);
}

void InitializationQueue::Apply() {
    auto run = std::make_shared<Run>();
    // A service of the old run can still report and be bound, but StartNextOrComplete then finds
    // the run stopped.
    if (run_) run_->stopped = true;  // a run still waiting for a report starts nothing more
    run_ = run;
    // All objects are created before the first one starts, so a service's constructor cannot count
    // on an earlier service being started.
    for (const auto& entry : services_) {
        InitializableService created;
        if (CreateService(entry, created)) run->queue.push_back(std::move(created));
    }
    // The stable sort keeps listing order among equals: orders 5, 1, 5 become 1, then the first 5,
    // then the second.
    std::stable_sort(run->queue.begin(), run->queue.end(),
                     [](const InitializableService& a, const InitializableService& b) { return a.order < b.order; });
    if (run->queue.empty()) {
        // A replaced run may have left the watch armed for its own service.
        Watch(nullptr);
        if (onComplete_) onComplete_();
        return;
    }
    StartHead(run);
}

void InitializationQueue::Watch(const InitializableService* entry, const std::shared_ptr<Run>& run,
                                const std::shared_ptr<Pending>& pending) {
    if (!entry) {
        watchState_->active = false;
        watchState_->onLimit = nullptr;
        watchState_->awaitingPlayer = nullptr;
        return;
    }
    // The handle turns false when the watch object has been destroyed, and a new one is then made
    // over the same state.
    if (!watch_) {
        loom::SceneObject* object = loom::SceneObject::Create("InitializationQueueWatch");
        loom::DontDestroyOnLoad(object);
        watch_ = object->AddComponent<InitializationQueueWatch>(watchState_);
    }
    watchState_->serviceName = entry->serviceType->FullName();
    watchState_->startedAt = loom::Time::RealtimeSinceStartup();
    watchState_->warned = false;
    watchState_->active = true;
    std::weak_ptr<Pending> weakPending = pending;
    watchState_->onLimit = [this, run, weakPending] {
        if (auto p = weakPending.lock()) PassOver(run, p);
    };
    watchState_->awaitingPlayer = [weakPending] {
        auto p = weakPending.lock();
        if (!p) return false;
        // A service without IAwaitsPlayer gives null here and counts as not waiting.
        auto waits = p->entry.registerable.As<IAwaitsPlayer>();
        return waits && waits->IsAwaitingPlayer();
    };
}

void InitializationQueue::StartHead(const std::shared_ptr<Run>& run) {
    auto pending = std::make_shared<Pending>();
    // Taken out of the queue before the start, because a service may report inside
    // InitializeService; the next StartHead then runs nested in this one and must see the
    // shortened queue.
    pending->entry = std::move(run->queue.front());
    run->queue.erase(run->queue.begin());
    // Armed before the start for the same reason: done afterwards, it would overwrite the watch
    // that a nested start had set for the next service.
    Watch(&pending->entry, run, pending);
    onServicePreInit_(pending->entry.registerable);
    auto service = pending->entry.registerable.As<IInitializableService>();
    // An object with no start-up contract counts as successful at once and is bound like the
    // others.
    if (!service) {
        OnReported(run, pending, false, InitializationStatus::Success);
        return;
    }
    try {
        service->InitializeService(
            defaultContainer_, [this, run, pending] { OnReported(run, pending, false, InitializationStatus::Success); },
            [this, run, pending](IInitializableService*, InitializationStatus status) {
                OnReported(run, pending, true, status);
            });
    } catch (const std::exception& error) {
        const std::string name = pending->entry.serviceType->FullName();
        // The report has already decided how the run goes on, perhaps inside the call above, so
        // the exception is only logged; passing it on would count as a second report.
        if (pending->reported) {
            CustomDebug::Write(LogLevel::Error, "InitializationQueue: " + name + " threw after its report: " + error.what());
            return;
        }
        CustomDebug::Write(LogLevel::Error, "InitializationQueue: " + name + " failed to start: " + error.what());
        OnReported(run, pending, true, InitializationStatus::Failed);
    }
}

void InitializationQueue::PassOver(const std::shared_ptr<Run>& run, const std::shared_ptr<Pending>& pending) {
    // A service that has reported, was passed over before or belongs to a replaced run must not
    // advance the current one.
    if (pending->reported || pending->passedOver || run != run_) return;
    pending->passedOver = true;
    // Disarmed first, since StartHead arms the watch again for a following service, and after the
    // last one nothing would switch it off.
    Watch(nullptr);
    StartNextOrComplete(run);
}

void InitializationQueue::OnReported(const std::shared_ptr<Run>& run, const std::shared_ptr<Pending>& pending,
                                     bool failed, InitializationStatus status) {
    const std::string name = pending->entry.serviceType->FullName();
    if (pending->reported) {
        CustomDebug::Write(LogLevel::Warning, "InitializationQueue: " + name +
                                                  " reported its start twice; the second report is ignored");
        return;
    }
    // Set before any callback runs, so a report made again from inside onError_ or a listener is
    // ignored.
    pending->reported = true;
    if (pending->passedOver) {
        // The run went on without it: a late success binds it, nothing starts or stops.
        CustomDebug::Write(LogLevel::Warning, "InitializationQueue: " + name + " reported " +
                                                  (failed ? ToString(status) : std::string("Success")) +
                                                  " after the queue went on without it");
        // A service passed over at 10 seconds that reports Failed at 14 reaches the error callback
        // but is not bound, and the run continues. A late Warning or success is bound, without
        // raising onServicePostInit_.
        if (failed && onError_) onError_(pending->entry.registerable, status);
        if (!failed || status == InitializationStatus::Warning) Bind(pending->entry);
        return;
    }
    // A report from a replaced run must not disarm the watch of the service the current run is
    // waiting for.
    if (run == run_) Watch(nullptr);
    if (failed) {
        if (onError_) onError_(pending->entry.registerable, status);
        if (status != InitializationStatus::Warning) {
            // The failed service stays unbound, the rest of the queue is not started and
            // onComplete_ is not called for this run.
            run->stopped = true;
            return;
        }
    }
    Complete(run, pending->entry);
}

void InitializationQueue::Bind(const InitializableService& entry) {
    if (!entry.bindTo) return;
    // WasSet tells an entry that never had a template object from one whose object is gone; only
    // the latter is refused.
    if (entry.templateObject.WasSet() && !entry.templateObject) {
        CustomDebug::Write(LogLevel::Warning, "InitializationQueue: " + entry.serviceType->FullName() +
                                                  " not bound, its object was destroyed");
        return;
    }
    // Shared because the guard keeps this same descriptor and hands it to RemoveService when the
    // object is destroyed.
    auto descriptor = std::make_shared<Ioc::ServiceFluentDescriptor<>>(Ioc::CreateService(defaultContainer_, *entry.serviceType));
    descriptor->SetImplementationInstance(entry.registerable).BindTo(*entry.bindTo, Ioc::ServiceBindingOptions::None).AsSingleton();
    // Null for entries made from an asset or by CreateInstance, which therefore get no guard.
    if (loom::SceneObject* object = entry.templateObject.Get()) {
        object->AddComponent<InitializationQueueBindingGuard>(alive_, defaultContainer_, descriptor,
                                                              entry.serviceType->FullName());
    }
}

void InitializationQueue::Complete(const std::shared_ptr<Run>& run, const InitializableService& entry) {
    // Bound before the event and the next start, so listeners and later services can already
    // resolve it.
    Bind(entry);
    onServicePostInit_();
    StartNextOrComplete(run);
}

void InitializationQueue::StartNextOrComplete(const std::shared_ptr<Run>& run) {
    if (run->stopped) return;
    if (!run->queue.empty()) {
        StartHead(run);
        return;
    }
    // Marks the finished run as ended before the callback, which may itself call Apply.
    run->stopped = true;
    if (onComplete_) onComplete_();
}

void InitializationQueue::RegisterAsset(const std::string& name, Object asset) {
    std::lock_guard lock(assetsMutex);
    // Registering a name again replaces its asset for later lookups; entries already listed keep
    // the object they were given.
    Assets()[name] = std::move(asset);
}

void InitializationQueue::UnregisterAsset(const std::string& name) {
    std::lock_guard lock(assetsMutex);
    // An unknown name is ignored.
    Assets().erase(name);
}

}  // namespace Modules::General
