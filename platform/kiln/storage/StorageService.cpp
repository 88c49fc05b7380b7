/*
 * Supplies the host's storage service, which holds the data-source hub and factory and names a
 * root folder for each storage scope. The plug-in is added with its own config, which callers may
 * adjust; ConfigureAsync then binds the Android or the generic service, and RunAsync hooks it to
 * the application lifecycle and hands it the config's hub and factory. Until that last step the
 * service's hub and factory are null unless a setter filled them. A pause saves through the same
 * hub that data models are registered in.
 */
#include "platform/kiln/storage/StorageService.h"

#include "core/runtime/ThreadDispatcher.h"
#include "engine/os/Paths.h"
#include "platform/jni/JavaClass.h"
#include "platform/kiln/io/IOException.h"

#include <filesystem>

namespace Modules::Kiln::Storage {

using Modules::General::Task;

// Each config starts with its own empty-handed defaults. The factory can be replaced through its
// setter, while the hub is fixed for the config's life.
StorageServiceConfig::StorageServiceConfig()
    : dataSources_(std::make_shared<Data::DataSourceHub>()),
      dataSourceFactory_(std::make_shared<Data::DataSourceFactory>()) {}

void StorageServiceBase::OnAppPause() {
    // The hub is null when a pause arrives before RunAsync has supplied it; there is nothing to
    // save then.
    if (dataSources_) dataSources_->SaveAll();
}

Task<> StorageServiceBase::RunAsync(const StorageServiceConfig& config) {
    // The pointers are copied once. Sources added to the config's hub later are seen here, but a
    // factory set on the config later is not.
    dataSources_ = config.DataSources();
    dataSourceFactory_ = config.DataSourceFactory();
    return Task<>::CompletedTask();
}

// Joins with the platform's path rules: "/data" and Roaming give "/data/Roaming", and an empty
// root gives the relative path "Roaming". Nothing is created on disk.
std::string StorageServiceBase::GetScopeDefaultLocation(const std::string& rootPath, StorageScope scope) {
    const std::filesystem::path root(rootPath);
    switch (scope) {
        case StorageScope::Roaming: return (root / RoamingDirectory).string();
        case StorageScope::Local: return (root / LocalDirectory).string();
        case StorageScope::Cache: return (root / CacheDirectory).string();
        default:
            throw NotImplementedException(std::string("Unable to determine a root path for storage scope '$") +
                                          Data::ToString(scope) + "'");
    }
}

std::string StorageServiceGeneric::GetScopeLocation(StorageScope scope) {
    return Data::CommonFileSystemStorage::GenericScopeLocation(scope);
}

namespace {
Modules::General::Jni::JavaClass AndroidStorageClass() {
    static std::mutex mutex;
    // If ForName throws, the handle stays empty and the next call looks the class up again. The
    // lock covers both test and lookup, so threads arriving together do not look it up twice.
    static Modules::General::Jni::JavaClass* handle = new Modules::General::Jni::JavaClass();  // kept for the process
    std::lock_guard lock(mutex);
    if (!*handle) *handle = Modules::General::Jni::JavaClass::ForName(StorageServiceAndroid::JavaClassName);
    return *handle;
}
}  // namespace

// Returns the cached path or asks Java for it. `cached` must be a member guarded by mutex_. A
// missing value from Java is stored as an empty string, which counts as cached and is not asked
// for again.
std::string StorageServiceAndroid::Path(std::optional<std::string>& cached, const char* method) {
    {
        std::lock_guard lock(mutex_);
        if (cached) return *cached;
    }
    std::string path;
    // The lock is not held during the Java call, so two first callers may both ask. The one that
    // stores first wins, and the test below makes both return that value.
    Modules::General::ThreadDispatcher::CheckThreadAttach(
        [&] { path = AndroidStorageClass().CallStatic<std::optional<std::string>>(method).value_or(""); });
    std::lock_guard lock(mutex_);
    if (!cached) cached = std::move(path);
    return *cached;
}

std::string StorageServiceAndroid::GetScopeLocation(StorageScope scope) {
    switch (scope) {
        case StorageScope::Roaming:
            // Roaming and Local share one cached path and differ only in the folder appended.
            return (std::filesystem::path(Path(internalStoragePath_, "getInternalStoragePath")) / RoamingDirectory).string();
        case StorageScope::Local:
            return (std::filesystem::path(Path(internalStoragePath_, "getInternalStoragePath")) / LocalDirectory).string();
        case StorageScope::Cache: return Path(cacheStoragePath_, "getCacheStoragePath");
        default:
            throw NotImplementedException(std::string("Unable to determine a root path for storage scope '$") +
                                          Data::ToString(scope) + "'");
    }
}

Task<> StorageServicePlugin::ConfigureAsync(Hosting::IAppHost& host) {
    // The choice is made once, so the JVM must be running before this step; starting it later does
    // not change the binding.
    if (Modules::General::Jni::JavaRuntime::IsStarted())
        Modules::General::Ioc::AddSingletonService<StorageServiceAndroid, IStorageService>(
            *host.ServiceContainer(), Modules::General::Ioc::ServiceBindingOptions::Exclusive);
    else
        Modules::General::Ioc::AddSingletonService<StorageServiceGeneric, IStorageService>(
            *host.ServiceContainer(), Modules::General::Ioc::ServiceBindingOptions::Exclusive);
    return Task<>::CompletedTask();
}

Task<> StorageServicePlugin::RunAsync(Hosting::IAppHost& host) {
    auto service = Modules::General::Ioc::GetRequiredService<IStorageService>(*host.ServiceContainer());
    // The service is known only by its interface, so both casts may fail: one without lifecycle
    // support gets no events, and one not derived from StorageServiceBase never receives the
    // config.
    if (auto handler = std::dynamic_pointer_cast<Hosting::IAppLifecycleHandler>(service))
        Hosting::AppLifecycleDispatcherExtensions::Add(host.AppLifecycleDispatcher(), handler,
                                                       Hosting::AppHostLayer::PostInternal, -1000);
    auto base = std::dynamic_pointer_cast<StorageServiceBase>(service);
    if (!base) return Task<>::CompletedTask();
    return base->RunAsync(*config_);
}

Hosting::IAppHostBuilder& StorageServicePluginExtension::AddStorageService(Hosting::IAppHostBuilder& builder) {
    return builder.AddPlugin(std::make_shared<StorageServicePlugin>(std::make_shared<StorageServiceConfig>()));
}

// Call this after AddStorageService and before the host runs the plug-in, or a replaced factory
// has no effect. The plug-in is looked up even when action is empty, so its absence still throws.
Hosting::IAppHostBuilder& StorageServicePluginExtension::ConfigureStorageService(
    Hosting::IAppHostBuilder& builder, const std::function<void(StorageServiceConfig&)>& action) {
    auto plugin = builder.GetPlugin<StorageServicePlugin>();
    if (action) action(plugin->Config());
    return builder;
}

std::shared_ptr<IStorageService> ActiveStorageService() {
    auto host = Hosting::AppHost::Instance();
    if (!host) throw Modules::General::InvalidOperationException("No application host is active.");
    return host->StorageService();
}

}  // namespace Modules::Kiln::Storage
