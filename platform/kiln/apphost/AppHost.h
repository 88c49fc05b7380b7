#pragma once

#include "core/ioc/EventAggregator.h"
#include "core/ioc/ServiceContainer.h"
#include "core/system/Event.h"
#include "core/system/Task.h"
#include "core/system/TypeBuilder.h"
#include "platform/jni/JavaClass.h"
#include "platform/kiln/apphost/AppHostLayer.h"
#include "platform/kiln/lifecycle/AppLifecycleDispatcher.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Modules::Kiln::Storage {
class IStorageService;
}

namespace Modules::Kiln::Hosting {

using Modules::General::Task;

class IAppHost;
class IAppHostBuilder;

class IAppHostPlugin {
public:
    virtual ~IAppHostPlugin() = default;
    virtual AppHostLayer Layer() const = 0;
    virtual void Setup(IAppHostBuilder& builder) = 0;
    virtual Task<> ConfigureAsync(IAppHost& host) = 0;
    virtual Task<> RunAsync(IAppHost& host) = 0;
};

using PluginPtr = std::shared_ptr<IAppHostPlugin>;

// The plug-ins of one layer in the order they were added.
class AppHostPluginsHubChunk {
public:
    explicit AppHostPluginsHubChunk(AppHostLayer layer) : layer_(layer) {}
    AppHostLayer Layer() const { return layer_; }
    std::size_t Count() const { return plugins_.size(); }
    // The first plug-in of exactly that class, or none.
    PluginPtr Get(std::type_index type) const;
    template <class T>
    std::shared_ptr<T> Get() const {
        return std::dynamic_pointer_cast<T>(Get(typeid(T)));
    }
    bool Remove(const PluginPtr& plugin);
    bool Remove(std::type_index type);
    void Clear() { plugins_.clear(); }
    const std::vector<PluginPtr>& Plugins() const { return plugins_; }
    void Append(PluginPtr plugin) { plugins_.push_back(std::move(plugin)); }

private:
    AppHostLayer layer_;
    std::vector<PluginPtr> plugins_;
};

// At most one plug-in per exact class, grouped in chunks by layer; walked highest layer first.
class AppHostPluginsHub {
public:
    void AddPlugin(PluginPtr plugin);
    PluginPtr GetPlugin(std::type_index type) const;
    template <class T>
    std::shared_ptr<T> GetPlugin() const {
        auto plugin = std::dynamic_pointer_cast<T>(GetPlugin(typeid(T)));
        if (!plugin) throw Modules::General::InvalidCastException("Specified cast is not valid.");
        return plugin;
    }
    bool ContainsPlugin(std::type_index type) const { return uniquePlugins.count(type) > 0; }
    template <class T>
    bool ContainsPlugin() const {
        return ContainsPlugin(typeid(T));
    }
    bool ContainsPlugin(const PluginPtr& plugin) const;
    bool RemovePlugin(const PluginPtr& plugin);
    bool RemovePlugin(std::type_index type);
    template <class T>
    bool RemovePlugin() {
        return RemovePlugin(typeid(T));
    }
    void Clear();
    AppHostPluginsHubChunk* GetChunk(AppHostLayer layer);
    bool ContainsChunk(AppHostLayer layer) const;
    // The chunks, highest layer first.
    std::vector<AppHostPluginsHubChunk*> Chunks();

private:
    std::vector<std::unique_ptr<AppHostPluginsHubChunk>> chunks;
    std::unordered_map<std::type_index, PluginPtr> uniquePlugins;
    bool isSorted = true;
};

class IAppHost {
public:
    virtual ~IAppHost() = default;
    virtual std::shared_ptr<Modules::General::Ioc::IServiceContainer> ServiceContainer() = 0;
    virtual std::shared_ptr<Modules::General::Ioc::IEventAggregator> EventAggregator() = 0;
    virtual Hosting::AppLifecycleDispatcher& AppLifecycleDispatcher() = 0;
    virtual std::shared_ptr<Storage::IStorageService> StorageService() = 0;
    virtual Task<> RunAsync() = 0;
};
MODULES_INTERFACE(IAppHost, "Modules.Kiln.Hosting.IAppHost")

class IAppHostBuilder {
public:
    virtual ~IAppHostBuilder() = default;
    virtual std::shared_ptr<Modules::General::Ioc::IServiceContainer> ServiceContainer() = 0;
    virtual IAppHostBuilder& SetServiceContainer(std::shared_ptr<Modules::General::Ioc::IServiceContainer> container) = 0;
    virtual IAppHostBuilder& AddAppLifecycleHandler(std::shared_ptr<IAppLifecycleHandler> handler) = 0;
    virtual IAppHostBuilder& AddPlugin(PluginPtr plugin) = 0;
    virtual PluginPtr GetPlugin(std::type_index type) = 0;
    template <class T>
    std::shared_ptr<T> GetPlugin() {
        auto plugin = std::dynamic_pointer_cast<T>(GetPlugin(typeid(T)));
        if (!plugin) throw Modules::General::InvalidCastException("Specified cast is not valid.");
        return plugin;
    }
    virtual std::shared_ptr<IAppHost> Build() = 0;
};

// The frame of a Kiln application: its own container and event bus, a lifecycle dispatcher, the
// storage service and the plug-ins. One host is active at a time (AppHost::Instance).
class CommonAppHost : public IAppHost, public std::enable_shared_from_this<CommonAppHost> {
public:
    ~CommonAppHost() override = default;

    std::shared_ptr<Modules::General::Ioc::IServiceContainer> ServiceContainer() override { return container_; }
    std::shared_ptr<Modules::General::Ioc::IEventAggregator> EventAggregator() override { return events_; }
    Hosting::AppLifecycleDispatcher& AppLifecycleDispatcher() override { return *dispatcher_; }
    std::shared_ptr<Storage::IStorageService> StorageService() override;
    Task<> RunAsync() override;

    void ProcessAppLaunch();
    void ProcessAppResume();
    void ProcessAppPause();
    void ProcessAppQuit();
    void ProcessUpdate() {}

    bool IsLaunched() const { return isLaunched; }
    bool IsPaused() const { return isPaused; }

    Modules::General::Event<void()> AppLaunch;
    Modules::General::Event<void()> AppResume;
    Modules::General::Event<void()> AppPause;
    Modules::General::Event<void()> AppQuit;

protected:
    CommonAppHost(std::shared_ptr<Modules::General::Ioc::IServiceContainer> container,
                  std::shared_ptr<Modules::General::Ioc::IEventAggregator> events,
                  std::shared_ptr<Hosting::AppLifecycleDispatcher> dispatcher,
                  std::shared_ptr<AppHostPluginsHub> plugins);
    // Registers the host in its container; called once by the maker right after construction.
    void RegisterSelf();
    template <class H>
    static std::shared_ptr<H> Registered(std::shared_ptr<H> host) {
        host->RegisterSelf();
        return host;
    }
    virtual Task<> RunAsyncImpl() = 0;
    virtual void OnAppLaunch() { AppLaunch.Invoke(); }
    virtual void OnAppResume() { AppResume.Invoke(); }
    virtual void OnAppPause() { AppPause.Invoke(); }
    virtual void OnAppQuit() { AppQuit.Invoke(); }

private:
    std::shared_ptr<Modules::General::Ioc::IServiceContainer> container_;
    std::shared_ptr<Modules::General::Ioc::IEventAggregator> events_;
    std::shared_ptr<Hosting::AppLifecycleDispatcher> dispatcher_;
    std::shared_ptr<AppHostPluginsHub> plugins_;
    std::shared_ptr<Storage::IStorageService> storageService_;
    bool isLaunched = false;
    bool isPaused = true;
};
MODULES_TYPE(CommonAppHost, "Modules.Kiln.Hosting.CommonAppHost", .Bases<IAppHost>().NoPublicConstructor())

// The host for platforms without the Java side: its start step does nothing.
class CommonAppHostDummy final : public CommonAppHost {
public:
    static std::shared_ptr<CommonAppHostDummy> Create(
        std::shared_ptr<Modules::General::Ioc::IServiceContainer> container,
        std::shared_ptr<Modules::General::Ioc::IEventAggregator> events,
        std::shared_ptr<Hosting::AppLifecycleDispatcher> dispatcher, std::shared_ptr<AppHostPluginsHub> plugins);

protected:
    using CommonAppHost::CommonAppHost;
    Task<> RunAsyncImpl() override { return Task<>::CompletedTask(); }
};

// The host of the Java side: its start step calls the static run of org.kiln.foundation.apphost.AppHost
// (the class handle made at the first run; attached around the call off the JVM's threads) and goes on
// at once. A Java failure fails the run.
class CommonAppHostAndroid final : public CommonAppHost {
public:
    static constexpr const char* JavaClassName = "org.kiln.foundation.apphost.AppHost";
    static std::shared_ptr<CommonAppHostAndroid> Create(
        std::shared_ptr<Modules::General::Ioc::IServiceContainer> container,
        std::shared_ptr<Modules::General::Ioc::IEventAggregator> events,
        std::shared_ptr<Hosting::AppLifecycleDispatcher> dispatcher, std::shared_ptr<AppHostPluginsHub> plugins);

protected:
    using CommonAppHost::CommonAppHost;
    Task<> RunAsyncImpl() override;

private:
    Modules::General::Jni::JavaClass appHostClass;
};

class CommonAppHostBuilder : public IAppHostBuilder {
public:
    CommonAppHostBuilder();
    std::shared_ptr<Modules::General::Ioc::IServiceContainer> ServiceContainer() override;
    IAppHostBuilder& SetServiceContainer(std::shared_ptr<Modules::General::Ioc::IServiceContainer> container) override;
    std::shared_ptr<Modules::General::Ioc::IEventAggregator> EventAggregator();
    IAppHostBuilder& SetEventAggregator(std::shared_ptr<Modules::General::Ioc::IEventAggregator> aggregator);
    IAppHostBuilder& AddAppLifecycleHandler(std::shared_ptr<IAppLifecycleHandler> handler) override;
    IAppHostBuilder& AddPlugin(PluginPtr plugin) override;
    PluginPtr GetPlugin(std::type_index type) override { return plugins->GetPlugin(type); }
    using IAppHostBuilder::GetPlugin;
    // The platform's host: CommonAppHostAndroid when the process runs the JVM (the game starts it at
    // launch), CommonAppHostDummy otherwise.
    std::shared_ptr<IAppHost> Build() override;

private:
    std::shared_ptr<Modules::General::Ioc::IServiceContainer> serviceContainer;
    std::shared_ptr<Modules::General::Ioc::IEventAggregator> eventAggregator;
    std::shared_ptr<Hosting::AppLifecycleDispatcher> appLifecycleDispatcher;
    std::shared_ptr<AppHostPluginsHub> plugins;
};

// The active host.
class AppHost {
public:
    static std::shared_ptr<IAppHost> Instance();
    static void SetInstance(std::shared_ptr<IAppHost> host);
    // InvalidOperationException "Another application host is already active." when another is.
    static void AttachAppHost(const std::shared_ptr<IAppHost>& host);
    static void DetachAppHost(const std::shared_ptr<IAppHost>& host);
    // A builder with the storage plug-in already added.
    static std::shared_ptr<CommonAppHostBuilder> CreateDefault();
};

namespace AppHostBuilderExtension {
// Adds `handler` (when given), builds, runs, and logs how the run ended.
Task<> BuildAndRunAsync(IAppHostBuilder& builder, std::shared_ptr<IAppLifecycleHandler> handler = nullptr);
// Logs "Thread Id = {0}" and the failure of `task`, if any, on the main thread; never fails.
Task<> ApplyExceptionLogger(Task<> task);
}  // namespace AppHostBuilderExtension

}  // namespace Modules::Kiln::Hosting
