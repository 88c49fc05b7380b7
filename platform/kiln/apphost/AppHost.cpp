/*
 * Assembles an application host from a builder, starts its plug-ins and drives its launch, resume,
 * pause and quit. The builder collects a container, an event bus, lifecycle handlers and plug-ins,
 * and Build hands them to a Java-backed or a dummy host. Running claims the process-wide active
 * slot, does the platform start, then configures and runs the plug-ins layer by layer before
 * launching. Two flags, launched and paused, decide which transitions take effect, and quitting
 * gives the slot back.
 */
#include "platform/kiln/apphost/AppHost.h"

#include "core/runtime/ThreadDispatcher.h"
#include "engine/os/Log.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/SceneObject.h"
#include "platform/kiln/storage/StorageService.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <thread>

namespace Modules::Kiln::Hosting {

using Modules::General::InvalidOperationException;
using Modules::General::KeyNotFoundException;
namespace Ioc = Modules::General::Ioc;

// ---- plug-in hub ----

PluginPtr AppHostPluginsHubChunk::Get(std::type_index type) const {
    // typeid of the dereferenced pointer is the dynamic class, so asking for a base class does not
    // find a plug-in derived from it.
    for (const auto& plugin : plugins_)
        if (std::type_index(typeid(*plugin)) == type) return plugin;
    return nullptr;
}

// Matches by pointer identity, not by class; erasing from the vector keeps the order of the
// remaining plug-ins.
bool AppHostPluginsHubChunk::Remove(const PluginPtr& plugin) {
    auto it = std::find(plugins_.begin(), plugins_.end(), plugin);
    if (it == plugins_.end()) return false;
    plugins_.erase(it);
    return true;
}

bool AppHostPluginsHubChunk::Remove(std::type_index type) {
    auto plugin = Get(type);
    return plugin && Remove(plugin);
}

void AppHostPluginsHub::AddPlugin(PluginPtr plugin) {
    if (!plugin) return;
    const std::type_index type(typeid(*plugin));
    // The duplicate test comes before any change, so a rejected plug-in leaves the hub as it was.
    if (uniquePlugins.count(type))
        throw InvalidOperationException(std::string("Failed to add plugin of type '") + type.name() +
                                        "' because it already exists.");
    uniquePlugins.emplace(type, plugin);
    AppHostPluginsHubChunk* chunk = GetChunk(plugin->Layer());
    if (!chunk) {
        // A new chunk goes to the end whatever its layer, so the order is marked stale and Chunks
        // sorts at its next call. Adding to an existing chunk does not disturb the order.
        chunks.push_back(std::make_unique<AppHostPluginsHubChunk>(plugin->Layer()));
        chunk = chunks.back().get();
        isSorted = false;
    }
    chunk->Append(std::move(plugin));
}

PluginPtr AppHostPluginsHub::GetPlugin(std::type_index type) const {
    auto it = uniquePlugins.find(type);
    if (it == uniquePlugins.end())
        throw KeyNotFoundException(std::string("The given key '") + type.name() + "' was not present in the dictionary.");
    return it->second;
}

// True for this very instance; another object of the same class gives false.
bool AppHostPluginsHub::ContainsPlugin(const PluginPtr& plugin) const {
    if (!plugin) return false;
    auto it = uniquePlugins.find(std::type_index(typeid(*plugin)));
    return it != uniquePlugins.end() && it->second == plugin;
}

bool AppHostPluginsHub::RemovePlugin(const PluginPtr& plugin) {
    if (!plugin) return false;
    uniquePlugins.erase(std::type_index(typeid(*plugin)));
    auto it = std::find_if(chunks.begin(), chunks.end(), [&](const auto& c) { return c->Layer() == plugin->Layer(); });
    if (it == chunks.end()) return false;
    const bool removed = (*it)->Remove(plugin);
    // Emptied chunks are dropped, so GetChunk and ContainsChunk stop reporting a layer once its
    // last plug-in is removed this way.
    if ((*it)->Count() == 0) {
        chunks.erase(it);
        isSorted = false;
    }
    return removed;
}

bool AppHostPluginsHub::RemovePlugin(std::type_index type) {
    auto it = uniquePlugins.find(type);
    if (it == uniquePlugins.end()) return false;
    // The temporary copy matters: the other overload takes a reference and erases the map entry,
    // which would destroy the pointer it is still using if it were handed the entry itself.
    return RemovePlugin(PluginPtr(it->second));
}

void AppHostPluginsHub::Clear() {
    chunks.clear();
    uniquePlugins.clear();
    isSorted = true;
}

AppHostPluginsHubChunk* AppHostPluginsHub::GetChunk(AppHostLayer layer) {
    for (auto& chunk : chunks)
        if (chunk->Layer() == layer) return chunk.get();
    return nullptr;
}

bool AppHostPluginsHub::ContainsChunk(AppHostLayer layer) const {
    return std::any_of(chunks.begin(), chunks.end(), [&](const auto& c) { return c->Layer() == layer; });
}

std::vector<AppHostPluginsHubChunk*> AppHostPluginsHub::Chunks() {
    if (!isSorted) {
        // Descending by layer: chunks with layer values 1, 3, 2 come out as 3, 2, 1. Sorting moves
        // the unique_ptrs, not the chunks, so pointers given out earlier still refer to the same
        // chunks.
        std::stable_sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) { return a->Layer() > b->Layer(); });
        isSorted = true;
    }
    // The returned pointers don't own the chunks; each is valid until its chunk is removed or the
    // hub is cleared or destroyed.
    std::vector<AppHostPluginsHubChunk*> out;
    for (auto& chunk : chunks) out.push_back(chunk.get());
    return out;
}

// ---- active host ----

namespace {
// Guards g_host; each AppHost function that reads or changes it holds this lock.
std::mutex g_hostMutex;
std::shared_ptr<IAppHost> g_host;

// Forwards the application's pause, resume and quit to its host.
class CommonAppHostBehaviour final : public loom::Component {
public:
    // Holding the host weakly keeps the scene component from prolonging its life; once the host is
    // gone, the callbacks do nothing.
    explicit CommonAppHostBehaviour(std::weak_ptr<CommonAppHost> host) : host_(std::move(host)) {}

protected:
    void OnApplicationPause(bool paused) override {
        if (auto host = host_.lock()) paused ? host->ProcessAppPause() : host->ProcessAppResume();
    }
    void OnDestroy() override {
        if (auto host = host_.lock()) {
            // ProcessAppQuit reports collected failures by throwing, so they are logged here
            // instead of escaping from the component's destruction.
            try {
                host->ProcessAppQuit();
            } catch (const std::exception& e) {
                loom::Log::Error(std::string("KilnAppHost: quitting failed: ") + e.what());
            }
        }
    }

private:
    std::weak_ptr<CommonAppHost> host_;
};
}  // namespace

std::shared_ptr<IAppHost> AppHost::Instance() {
    std::lock_guard lock(g_hostMutex);
    return g_host;
}

// Replaces the active host unconditionally, without the conflict check that AttachAppHost makes.
void AppHost::SetInstance(std::shared_ptr<IAppHost> host) {
    std::lock_guard lock(g_hostMutex);
    g_host = std::move(host);
}

void AppHost::AttachAppHost(const std::shared_ptr<IAppHost>& host) {
    std::lock_guard lock(g_hostMutex);
    // Attaching the active host again is a no-op. A null host passes the next check too and
    // empties the slot.
    if (g_host == host) return;
    if (g_host && host) throw InvalidOperationException("Another application host is already active.");
    g_host = host;
}

void AppHost::DetachAppHost(const std::shared_ptr<IAppHost>& host) {
    std::lock_guard lock(g_hostMutex);
    // The comparison keeps a host that is not active from clearing the slot of the one that is.
    if (g_host != host) {
        loom::Log::Warning("Failed to detach application host because it is not attached.");
        return;
    }
    g_host.reset();
}

std::shared_ptr<CommonAppHostBuilder> AppHost::CreateDefault() {
    auto builder = std::make_shared<CommonAppHostBuilder>();
    Storage::StorageServicePluginExtension::AddStorageService(*builder);
    return builder;
}

// ---- host ----

CommonAppHost::CommonAppHost(std::shared_ptr<Ioc::IServiceContainer> container,
                             std::shared_ptr<Ioc::IEventAggregator> events,
                             std::shared_ptr<Hosting::AppLifecycleDispatcher> dispatcher,
                             std::shared_ptr<AppHostPluginsHub> plugins)
    : container_(std::move(container)), events_(std::move(events)), dispatcher_(std::move(dispatcher)),
      plugins_(std::move(plugins)) {}

void CommonAppHost::RegisterSelf() {
    // The container is the host's own: it gets a pointer that does not own the host, or the two would
    // keep each other alive for ever.
    std::shared_ptr<CommonAppHost> unowned(std::shared_ptr<void>(), this);
    // Since this pointer has no share in the lifetime, whoever resolves the host from the
    // container must not use it after the host is destroyed.
    Ioc::AddSingletonService<CommonAppHost, IAppHost>(*container_, std::move(unowned), Ioc::ServiceBindingOptions::Exclusive);
}

std::shared_ptr<CommonAppHostAndroid> CommonAppHostAndroid::Create(std::shared_ptr<Ioc::IServiceContainer> container,
                                                                   std::shared_ptr<Ioc::IEventAggregator> events,
                                                                   std::shared_ptr<Hosting::AppLifecycleDispatcher> dispatcher,
                                                                   std::shared_ptr<AppHostPluginsHub> plugins) {
    // The inherited constructor is protected, which rules out make_shared. Registration waits
    // until the object is complete and owned.
    return Registered(std::shared_ptr<CommonAppHostAndroid>(
        new CommonAppHostAndroid(std::move(container), std::move(events), std::move(dispatcher), std::move(plugins))));
}

// An ordinary function, not a coroutine: what the Java call throws is caught and returned as a
// failed task, so the failure surfaces where RunAsync awaits it.
Task<> CommonAppHostAndroid::RunAsyncImpl() {
    try {
        Modules::General::ThreadDispatcher::CheckThreadAttach([this] {
            // The class lookup sits inside the attached section along with the call; later runs of
            // this host reuse the handle.
            if (!appHostClass) appHostClass = Modules::General::Jni::JavaClass::ForName(JavaClassName);
            appHostClass.CallStatic("run");
        });
    } catch (...) {
        return Task<>::FromException(std::current_exception());
    }
    return Task<>::CompletedTask();
}

std::shared_ptr<CommonAppHostDummy> CommonAppHostDummy::Create(std::shared_ptr<Ioc::IServiceContainer> container,
                                                               std::shared_ptr<Ioc::IEventAggregator> events,
                                                               std::shared_ptr<Hosting::AppLifecycleDispatcher> dispatcher,
                                                               std::shared_ptr<AppHostPluginsHub> plugins) {
    return Registered(std::shared_ptr<CommonAppHostDummy>(
        new CommonAppHostDummy(std::move(container), std::move(events), std::move(dispatcher), std::move(plugins))));
}

// Resolved at first use, so the storage service has to be in the container by then. The result is
// kept, and a later registration is not picked up.
std::shared_ptr<Storage::IStorageService> CommonAppHost::StorageService() {
    if (!storageService_) storageService_ = Ioc::GetRequiredService<Storage::IStorageService>(*container_);
    return storageService_;
}

Task<> CommonAppHost::RunAsync() {
    // Held in the coroutine frame, so the host stays alive across the suspensions below.
    auto self = shared_from_this();
    const bool onMain = loom::MainThreadQueue::IsMainThread();
    // An await may resume on another thread. A run begun on the main thread returns there after
    // each step; one begun elsewhere goes on wherever it was resumed.
    auto back = [onMain]() -> Task<> {
        if (onMain && !loom::MainThreadQueue::IsMainThread()) co_await Modules::General::SwitchToMainThread();
    };
    // Claiming the slot first makes a second host fail before it creates a scene object or touches
    // a plug-in.
    AppHost::AttachAppHost(self);
    // Without a current engine no component is created, and pause, resume and quit have to be
    // signalled by calling the Process methods directly.
    if (loom::Engine::HasCurrent()) {
        loom::SceneObject* object = loom::SceneObject::Create("KilnAppHost");
        loom::DontDestroyOnLoad(object);
        // The component exists before launch, but pause, resume and quit arriving during start-up
        // are ignored because isLaunched is still false.
        object->AddComponent<CommonAppHostBehaviour>(std::weak_ptr<CommonAppHost>(self));
    }
    co_await RunAsyncImpl();
    co_await back();
    for (AppHostPluginsHubChunk* chunk : plugins_->Chunks()) {
        // A copy, because a plug-in may add or remove others of its layer while it is awaited.
        // Both loops walk the list as it stood here, so a late addition is neither configured nor
        // run.
        const auto plugins = chunk->Plugins();
        for (const auto& plugin : plugins) {
            // A whole layer is configured before any of it runs, and a layer finishes before the
            // next begins. With A and B in a higher layer than C: configure A, B; run A, B;
            // configure C; run C.
            co_await plugin->ConfigureAsync(*this);
            co_await back();
        }
        for (const auto& plugin : plugins) {
            co_await plugin->RunAsync(*this);
            co_await back();
        }
    }
    // Reached once every step above has succeeded; an exception from any of them ends the run
    // without a launch.
    ProcessAppLaunch();
}

void CommonAppHost::ProcessAppLaunch() {
    if (isLaunched) return;
    // Set before the callbacks, so a nested launch call returns at once, and because
    // ProcessAppResume below needs it.
    isLaunched = true;
    dispatcher_->EnumerateForward([](IAppLifecycleHandler& h) { h.OnAppLaunch(); });
    OnAppLaunch();
    // isPaused starts out true, so a first launch is followed by a resume unless a launch callback
    // has already caused one.
    ProcessAppResume();
}

void CommonAppHost::ProcessAppResume() {
    if (!isLaunched || !isPaused) return;
    isPaused = false;
    dispatcher_->EnumerateForward([](IAppLifecycleHandler& h) { h.OnAppResume(); });
    OnAppResume();
}

// The mirror of resume: the host's own event comes first, then the handlers in reverse order. A
// repeated pause is ignored.
void CommonAppHost::ProcessAppPause() {
    if (!isLaunched || isPaused) return;
    isPaused = true;
    OnAppPause();
    dispatcher_->EnumerateBackward([](IAppLifecycleHandler& h) { h.OnAppPause(); });
}

void CommonAppHost::ProcessAppQuit() {
    if (!isLaunched) return;
    // Needed for the detach below, and keeps the host alive when the active slot held the last
    // other reference.
    auto self = shared_from_this();
    std::vector<std::exception_ptr> failures;
    try {
        // Handlers see a pause before the quit, unless the application is paused already. The flag
        // is set before the callbacks, so even a failed pause leaves isPaused true and a later
        // launch can resume.
        ProcessAppPause();
    } catch (...) {
        failures.push_back(std::current_exception());  // the quit still runs, and reports this too
    }
    try {
        OnAppQuit();
    } catch (...) {
        failures.push_back(std::current_exception());
    }
    // Takes the same list, so handler failures join those already gathered.
    dispatcher_->EnumerateBackwardSafely([](IAppLifecycleHandler& h) { h.OnAppQuit(); }, failures);
    isLaunched = false;
    // Detaching precedes the throw, so the slot is free for another host even when the quit
    // reports failures.
    AppHost::DetachAppHost(self);
    if (!failures.empty()) throw Modules::General::AggregateException(std::move(failures));
}

// ---- builder ----

namespace {
// The entry count of a newly made container, measured once, serves as the baseline for "nothing
// registered yet". A container may not start at zero.
int FreshContainerCount() {
    static const int count = Ioc::ServiceContainer().Count();
    return count;
}
}  // namespace

CommonAppHostBuilder::CommonAppHostBuilder()
    : appLifecycleDispatcher(std::make_shared<Hosting::AppLifecycleDispatcher>()),
      plugins(std::make_shared<AppHostPluginsHub>()) {}

std::shared_ptr<Ioc::IServiceContainer> CommonAppHostBuilder::ServiceContainer() {
    if (!serviceContainer) serviceContainer = std::make_shared<Ioc::ServiceContainer>();
    return serviceContainer;
}

IAppHostBuilder& CommonAppHostBuilder::SetServiceContainer(std::shared_ptr<Ioc::IServiceContainer> container) {
    // The getter creates the default container if there is none. If a fresh one counted 1, a
    // current count of 1 would allow the change and 2 would refuse it.
    if (ServiceContainer()->Count() > FreshContainerCount())
        throw InvalidOperationException(
            "Failed to change a ServiceContainer implementation because current implementation is already in use. To "
            "avoid this issue you should call SetServiceContainer on top before any other methods of IAppHostBuilder.");
    // A null container is accepted; the getter then makes a default one at its next call.
    serviceContainer = std::move(container);
    return *this;
}

std::shared_ptr<Ioc::IEventAggregator> CommonAppHostBuilder::EventAggregator() {
    if (!eventAggregator) eventAggregator = std::make_shared<Ioc::EventAggregator>();
    return eventAggregator;
}

IAppHostBuilder& CommonAppHostBuilder::SetEventAggregator(std::shared_ptr<Ioc::IEventAggregator> aggregator) {
    // Subscriptions are what mark the event bus as used: replacing it would leave existing
    // subscribers on the old one.
    if (EventAggregator()->SubscribersCount() > 0)
        throw InvalidOperationException(
            "Failed to change a EventAggregator implementation because current implementation is already in use. To "
            "avoid this issue you should call SetEventAggregator on top before any other methods of IAppHostBuilder.");
    eventAggregator = std::move(aggregator);
    return *this;
}

IAppHostBuilder& CommonAppHostBuilder::AddAppLifecycleHandler(std::shared_ptr<IAppLifecycleHandler> handler) {
    // Handlers added this way all share the Application layer and order 0; null is ignored.
    if (handler) AppLifecycleDispatcherExtensions::Add(*appLifecycleDispatcher, std::move(handler), AppHostLayer::Application, 0);
    return *this;
}

IAppHostBuilder& CommonAppHostBuilder::AddPlugin(PluginPtr plugin) {
    if (!plugin) return *this;
    // The hub takes the plug-in before Setup runs, so a duplicate class throws before Setup can
    // change the builder, and Setup can already find its own plug-in through GetPlugin.
    plugins->AddPlugin(plugin);
    plugin->Setup(*this);
    return *this;
}

// The host shares the builder's dispatcher and plug-in hub rather than copying them. Plug-ins
// added after Build but before the run are therefore still started, and two hosts from one builder
// would share both.
std::shared_ptr<IAppHost> CommonAppHostBuilder::Build() {
    if (Modules::General::Jni::JavaRuntime::IsStarted())
        return CommonAppHostAndroid::Create(ServiceContainer(), EventAggregator(), appLifecycleDispatcher, plugins);
    return CommonAppHostDummy::Create(ServiceContainer(), EventAggregator(), appLifecycleDispatcher, plugins);
}

// ---- extensions ----

Task<> AppHostBuilderExtension::BuildAndRunAsync(IAppHostBuilder& builder, std::shared_ptr<IAppLifecycleHandler> handler) {
    // This function is not a coroutine, so exceptions from adding the handler or building reach
    // the caller directly; the logger covers the run's task.
    if (handler) builder.AddAppLifecycleHandler(std::move(handler));
    auto host = builder.Build();
    return ApplyExceptionLogger(host->RunAsync());
}

Task<> AppHostBuilderExtension::ApplyExceptionLogger(Task<> task) {
    try {
        co_await task;
    } catch (...) {
        std::ostringstream id;
        id << std::this_thread::get_id();
        loom::Log::Info("Thread Id = " + id.str());
        loom::Log::Error("Application host: " + Modules::General::ExceptionMessage(std::current_exception()));
        // Ends the returned task normally, so the caller cannot tell a failed run from a good one;
        // the error entry in the log is what sets them apart.
        co_return;
    }
    std::ostringstream id;
    id << std::this_thread::get_id();
    loom::Log::Info("Thread Id = " + id.str());
}

}  // namespace Modules::Kiln::Hosting
