#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ioc/IServiceContainer.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/startup/InitializationQueueConfiguration.h"
#include "core/startup/InitializationStatus.h"
#include "core/system/Event.h"
#include "core/system/Exceptions.h"
#include "core/system/Object.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"

namespace Modules::General {

class InitializationQueueWatch;

// A queued service that may wait for the player's answer (a popup) before it reports: while it says
// so, the queue's watch does not pass it over.
class IAwaitsPlayer {
public:
    virtual ~IAwaitsPlayer() = default;
    virtual bool IsAwaitingPlayer() const = 0;
};

MODULES_INTERFACE(IAwaitsPlayer, "Modules.General.IAwaitsPlayer")

// Brings the service layer up: creates one object per listed service class, sorts them by their
// declared order and starts them strictly one at a time on the main thread. A service becomes
// resolvable in the container (under its declared abstraction) only when it reports completion; a
// Warning report lets the run go on, any other error report stops it for good, and so does an
// exception thrown from a service's start (reported through the error callback as Failed, its text
// logged). A service that has not reported after kReportWarningSeconds of real time is named in a
// warning line and the run goes on with the next service without it, unless the service says it is
// waiting for the player (IAwaitsPlayer); a report that comes after that binds the service, nothing
// more. A service made from an object template stays bound only while its object lives: destroying
// the object removes the registration, so the container never hands out a destroyed component.
// The queue's container must outlive the queue.
class InitializationQueue {
public:
    using CompleteCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const Object& service, InitializationStatus status)>;

    // One listed service; `registerable` (the created object) is set only in the queue's copies.
    struct InitializableService {
        const Type* serviceType = nullptr;
        std::int32_t order = 0;
        const Type* bindTo = nullptr;
        std::string serviceTemplate;
        Object serviceAsset;
        Object registerable;
        // The object made from the template (queue copies of template entries only).
        loom::Handle<loom::SceneObject> templateObject;
    };

    // Seconds after which a service that has not reported is named in a warning line and passed over.
    static constexpr double kReportWarningSeconds = 10.0;

    // The process-wide queue over the global container of Services.
    static InitializationQueue& Instance();

    // A queue over its own container (tests, tools).
    explicit InitializationQueue(Ioc::IServiceContainer& container);
    ~InitializationQueue();
    InitializationQueue(const InitializationQueue&) = delete;
    InitializationQueue& operator=(const InitializationQueue&) = delete;

    // Entries listed so far (not started ones).
    int ServicesCount() const { return static_cast<int>(services_.size()); }

    InitializationQueue& SetOnComplete(CompleteCallback callback);
    InitializationQueue& SetOnError(ErrorCallback callback);
    // Raised just before a service starts, with the service object.
    Event<void(const Object& service)>& OnServicePreInit() { return onServicePreInit_; }
    // Raised after a service completed and was bound, before the next starts.
    Event<void()>& OnServicePostInit() { return onServicePostInit_; }

    // Appends an entry for class T (its declaration gives order and binding), built with its default
    // constructor; a class without the declaration raises ArgumentException.
    template <class T>
    InitializationQueue& AddService() {
        return AddService(TypeOf<T>());
    }
    // Built from the named object template (the service is its root's component of class T).
    template <class T>
    InitializationQueue& AddService(std::string serviceTemplate) {
        return AddService(TypeOf<T>(), std::move(serviceTemplate));
    }
    // The asset object is the service.
    template <class T>
    InitializationQueue& AddService(const std::shared_ptr<T>& serviceAsset) {
        return AddService(TypeOf<T>(), {}, ObjectOf(serviceAsset));
    }
    InitializationQueue& AddService(const Type& serviceType, std::string serviceTemplate = {}, Object serviceAsset = {});

    // Appends an entry for every entry of the configuration used in this build, then Apply().
    void Apply(const InitializationQueueConfiguration& configuration);
    // Creates the service objects for all entries, sorts them and starts the first.
    void Apply();

    // Asset objects that configuration entries name in serviceAsset (process-wide).
    static void RegisterAsset(const std::string& name, Object asset);
    static void UnregisterAsset(const std::string& name);

private:
    friend class InitializationQueueWatch;
    struct Run;
    struct Pending;

    bool CreateService(const InitializableService& entry, InitializableService& created) const;
    void StartHead(const std::shared_ptr<Run>& run);
    void OnReported(const std::shared_ptr<Run>& run, const std::shared_ptr<Pending>& pending, bool failed,
                    InitializationStatus status);
    void Complete(const std::shared_ptr<Run>& run, const InitializableService& entry);
    void Watch(const InitializableService* entry, const std::shared_ptr<Run>& run = nullptr,
               const std::shared_ptr<Pending>& pending = nullptr);
    void PassOver(const std::shared_ptr<Run>& run, const std::shared_ptr<Pending>& pending);
    // Starts the head of a run still going, or completes it when nothing is left.
    void StartNextOrComplete(const std::shared_ptr<Run>& run);
    void Bind(const InitializableService& entry);

    Ioc::IServiceContainer& defaultContainer_;
    std::vector<InitializableService> services_;
    CompleteCallback onComplete_;
    ErrorCallback onError_;
    Event<void(const Object& service)> onServicePreInit_;
    Event<void()> onServicePostInit_;
    std::shared_ptr<Run> run_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // read by the template bindings' guards
    struct WatchState;
    std::shared_ptr<WatchState> watchState_;
    loom::Handle<InitializationQueueWatch> watch_;
};

}  // namespace Modules::General
