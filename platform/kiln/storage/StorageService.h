#pragma once

#include "core/system/TypeBuilder.h"
#include "platform/kiln/apphost/AppHost.h"
#include "platform/kiln/data/DataSources.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Modules::Kiln::Storage {

using Data::StorageScope;

class IStorageService {
public:
    virtual ~IStorageService() = default;
    virtual std::shared_ptr<Data::IDataSourceHub> DataSources() = 0;
    virtual std::shared_ptr<Data::IDataSourceFactory> DataSourceFactory() = 0;
    virtual std::string GetScopeLocation(StorageScope scope) = 0;
};
MODULES_INTERFACE(IStorageService, "Modules.Kiln.Storage.IStorageService")

class StorageServiceConfig {
public:
    StorageServiceConfig();
    const std::shared_ptr<Data::DataSourceHub>& DataSources() const { return dataSources_; }
    const std::shared_ptr<Data::IDataSourceFactory>& DataSourceFactory() const { return dataSourceFactory_; }
    void SetDataSourceFactory(std::shared_ptr<Data::IDataSourceFactory> factory) { dataSourceFactory_ = std::move(factory); }

private:
    std::shared_ptr<Data::DataSourceHub> dataSources_;
    std::shared_ptr<Data::IDataSourceFactory> dataSourceFactory_;
};

// Owns the host's data sources and saves every loaded model when the application pauses.
class StorageServiceBase : public IStorageService, public Hosting::IAppLifecycleHandler {
public:
    static constexpr const char* RoamingDirectory = "Roaming";
    static constexpr const char* LocalDirectory = "Local";
    static constexpr const char* CacheDirectory = "Cache";

    std::shared_ptr<Data::IDataSourceHub> DataSources() override { return dataSources_; }
    std::shared_ptr<Data::IDataSourceFactory> DataSourceFactory() override { return dataSourceFactory_; }
    void SetDataSources(std::shared_ptr<Data::IDataSourceHub> hub) { dataSources_ = std::move(hub); }
    void SetDataSourceFactory(std::shared_ptr<Data::IDataSourceFactory> factory) { dataSourceFactory_ = std::move(factory); }

    void OnAppLaunch() override {}
    void OnAppResume() override {}
    void OnAppPause() override;
    void OnAppQuit() override {}

    // Takes the config's hub and factory (the objects themselves).
    virtual Modules::General::Task<> RunAsync(const StorageServiceConfig& config);

    // root/"Roaming", root/"Local" or root/"Cache"; any other scope fails with NotImplementedException
    // "Unable to determine a root path for storage scope '$<name>'".
    static std::string GetScopeDefaultLocation(const std::string& rootPath, StorageScope scope);

private:
    std::shared_ptr<Data::IDataSourceHub> dataSources_;
    std::shared_ptr<Data::IDataSourceFactory> dataSourceFactory_;
};

// Scope roots under the engine's data folder, for platforms without the Java side.
class StorageServiceGeneric final : public StorageServiceBase {
public:
    std::string GetScopeLocation(StorageScope scope) override;
};
MODULES_TYPE(StorageServiceGeneric, "Modules.Kiln.Storage.StorageServiceGeneric",
             .Bases<IStorageService, Hosting::IAppLifecycleHandler>())

// Scope roots from the Java side (org.kiln.foundation.storage.StorageService): Roaming and Local under
// the internal storage path, Cache the cache storage path itself. Each path is asked for once per
// service, at its first need, from the calling thread (attached around the call when the JVM does not
// know it); a Java failure reaches that caller, and the next query asks again. The class handle is
// shared by every instance and made at the first use.
class StorageServiceAndroid final : public StorageServiceBase {
public:
    static constexpr const char* JavaClassName = "org.kiln.foundation.storage.StorageService";
    std::string GetScopeLocation(StorageScope scope) override;

private:
    std::string Path(std::optional<std::string>& cached, const char* method);
    std::mutex mutex_;
    std::optional<std::string> internalStoragePath_, cacheStoragePath_;
};
MODULES_TYPE(StorageServiceAndroid, "Modules.Kiln.Storage.StorageServiceAndroid",
             .Bases<IStorageService, Hosting::IAppLifecycleHandler>())

// The storage plug-in registers the Android service when the process runs the JVM (the game starts it at
// launch), the generic one otherwise.
class StorageServicePlugin final : public Hosting::IAppHostPlugin {
public:
    explicit StorageServicePlugin(std::shared_ptr<StorageServiceConfig> config) : config_(std::move(config)) {}
    Hosting::AppHostLayer Layer() const override { return Hosting::AppHostLayer::PostInternal; }
    void Setup(Hosting::IAppHostBuilder&) override {}
    Modules::General::Task<> ConfigureAsync(Hosting::IAppHost& host) override;
    Modules::General::Task<> RunAsync(Hosting::IAppHost& host) override;
    StorageServiceConfig& Config() { return *config_; }

private:
    std::shared_ptr<StorageServiceConfig> config_;
};

namespace StorageServicePluginExtension {
Hosting::IAppHostBuilder& AddStorageService(Hosting::IAppHostBuilder& builder);
// KeyNotFoundException when the builder has no storage plug-in.
Hosting::IAppHostBuilder& ConfigureStorageService(Hosting::IAppHostBuilder& builder,
                                                  const std::function<void(StorageServiceConfig&)>& action);
}  // namespace StorageServicePluginExtension

// The active host's storage service; InvalidOperationException without an active host.
std::shared_ptr<IStorageService> ActiveStorageService();

// A model with one instance per class, loaded through the active host's storage service.
template <class T>
class DataModelSingleton : public Data::DataModel {
public:
    static std::shared_ptr<T> Instance() {
        if (!instance_) {
            const std::string identifier = Data::DataSourceUtilities::GetIdentifierFromType<T>();
            auto service = ActiveStorageService();
            auto source = Data::DataSourceHubExtensions::GetDataSource<T>(*service->DataSources(), identifier);
            if (!source) {
                source = service->DataSourceFactory()->template CreateDefaultDataSource<T>(identifier);
                service->DataSources()->Add(source);
            }
            source->Load();
            instance_ = source->DataModel();
        }
        return instance_;
    }

    // Leaves the hub, closes (saving) and clears the instance.
    void Close() override {
        if (auto source = DataSource()) {
            if (auto host = Hosting::AppHost::Instance()) host->StorageService()->DataSources()->Remove(source);
        }
        Data::DataModel::Close();
        instance_.reset();
    }

private:
    static inline std::shared_ptr<T> instance_;
};

}  // namespace Modules::Kiln::Storage
