/*
 * Resolution through a scope is a check of its own flag followed by a call into the engine that
 * passes the scope along. One recursive lock guards both the disposal list and the cache of
 * resolved instances, so a capture made by a thread already holding it for a creation does not
 * deadlock.
 */
#include "core/ioc/ServiceProviderEngineScope.h"

#include "core/ioc/ServiceProviderEngine.h"
#include "core/system/Exceptions.h"

namespace Modules::General::Ioc {

ServiceProviderEngineScope::ServiceProviderEngineScope(ServiceProviderEngine& engine,
                                                       std::shared_ptr<ServiceProviderEngine> keepAlive)
    : engine_(engine), keepAlive_(std::move(keepAlive)) {}

ServiceProviderEngineScope::~ServiceProviderEngineScope() = default;

IServiceContainer& ServiceProviderEngineScope::ServiceContainer() { return engine_; }

Object ServiceProviderEngineScope::GetService(const Type& serviceType) {
    if (IsDisposed()) throw ObjectDisposedException("IServiceProvider");
    return engine_.GetService(serviceType, *this);
}

Object ServiceProviderEngineScope::GetServiceAs(const Type& serviceType) {
    if (IsDisposed()) throw ObjectDisposedException("IServiceProvider");
    return engine_.GetServiceAs(serviceType, *this);
}

const Object& ServiceProviderEngineScope::CaptureDisposable(const Object& service) {
    // The scope itself can be the resolved service; storing it would put the scope in its own
    // disposal list.
    if (!service || service.Get() == static_cast<void*>(this)) return service;
    if (!service.Is<IDisposable>()) return service;
    std::lock_guard lock(lock_);
    disposables.push_back(service);
    return service;
}

void ServiceProviderEngineScope::Dispose() {
    std::lock_guard lock(lock_);
    if (IsDisposed()) return;
    // Set before the loop, so a disposal that calls back into Dispose returns at the check above.
    isDisposed.store(true, std::memory_order_release);
    // Last captured first; a failing disposal stops here and reaches the caller.
    while (!disposables.empty()) {
        Object last = disposables.back();
        last.As<IDisposable>()->Dispose();
        disposables.pop_back();
    }
    disposables.clear();
    resolvedServices_.clear();
}

}  // namespace Modules::General::Ioc
