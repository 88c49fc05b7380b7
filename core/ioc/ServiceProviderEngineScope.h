#pragma once

#include "core/ioc/IServiceContainer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Modules::General::Ioc {

class ServiceProviderEngine;

// A resolution scope: caches its scoped instances (the root scope also the singletons) and disposes
// the disposable ones it captured, last captured first.
class ServiceProviderEngineScope final : public IServiceScope {
public:
    using IServiceProvider::GetService;

    // `keepAlive` holds the engine for child scopes; the root scope (owned by the engine) passes null.
    ServiceProviderEngineScope(ServiceProviderEngine& engine, std::shared_ptr<ServiceProviderEngine> keepAlive);
    ~ServiceProviderEngineScope() override;

    IServiceContainer& ServiceContainer() override;
    // ObjectDisposedException naming "IServiceProvider" once disposed.
    Object GetService(const Type& serviceType) override;
    Object GetServiceAs(const Type& serviceType) override;
    void Dispose() override;

    // Keeps `service` for disposal when it is disposable and not this scope; returns it.
    const Object& CaptureDisposable(const Object& service);

    ServiceProviderEngine& Engine() const { return engine_; }
    bool IsDisposed() const { return isDisposed.load(std::memory_order_acquire); }

    // The cache and its lock (held while a scoped or singleton instance is created).
    std::recursive_mutex& ResolvedServicesLock() { return lock_; }
    std::unordered_map<const Type*, Object>& ResolvedServices() { return resolvedServices_; }

private:
    std::atomic<bool> isDisposed{false};
    std::vector<Object> disposables;
    std::recursive_mutex lock_;
    std::unordered_map<const Type*, Object> resolvedServices_;
    ServiceProviderEngine& engine_;
    std::shared_ptr<ServiceProviderEngine> keepAlive_;
};

}  // namespace Modules::General::Ioc

namespace Modules::General::Ioc {
MODULES_TYPE(ServiceProviderEngineScope, "Modules.General.Ioc.ServiceProviderEngineScope",
             .Bases<IServiceScope>().NoPublicConstructor())
}
