#pragma once

#include "core/ioc/CallSiteFactory.h"
#include "core/ioc/CallSiteResolver.h"
#include "core/ioc/IServiceContainer.h"
#include "core/ioc/ServiceContainerOptions.h"
#include "core/ioc/ServiceEntity.h"
#include "core/ioc/ServiceProviderEngineScope.h"
#include "core/system/SpinLock.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace Modules::General::Ioc {

// The container's engine: the registry of registrations and binding collections, the root scope,
// call-site building and resolution. Made through ServiceContainer.
class ServiceProviderEngine final : public IServiceContainer,
                                    public std::enable_shared_from_this<ServiceProviderEngine> {
public:
    using IServiceProvider::GetService;

    static std::shared_ptr<ServiceProviderEngine> Create(std::shared_ptr<ServiceContainerOptions> options);
    ~ServiceProviderEngine() override;

    int Count() const override { return count_.load(std::memory_order_acquire); }
    void AddService(const IServiceDescriptor& descriptor) override;
    bool RemoveService(const IServiceDescriptor& descriptor) override;
    Object GetService(const Type& serviceType) override;
    std::shared_ptr<IServiceScope> CreateScope() override;
    void Dispose() override;

    // Resolution through a scope (checks the engine is not disposed).
    Object GetService(const Type& serviceType, ServiceProviderEngineScope& scope);
    // GetService for each type in order (one pass under the lock for those already known).
    void ResolveArguments(std::span<const Type* const> types, ServiceProviderEngineScope& scope, Object* out);
    // A copy of the abstraction's collection (an unknown abstraction stores its, possibly empty, entry).
    ServiceEntityCollection GetServiceEntityCollection(const Type& abstraction);
    // The most recent registration bound to the abstraction, or null.
    std::shared_ptr<ServiceEntity> GetLastServiceEntity(const Type& abstraction);
    // The registration's call site, built once under the registration's lock.
    const ICallSite& GetServiceCallSite(const ServiceEntity& entity, ServiceProviderEngineScope& scope,
                                        CallSiteChain* chain);

    const std::shared_ptr<ServiceContainerOptions>& Options() const { return options_; }
    ServiceProviderEngineScope& RootScope() const { return *rootScope_; }
    CallSiteFactory& GetCallSiteFactory() { return callSiteFactory; }
    CallSiteResolver& GetCallSiteResolver() { return callSiteResolver; }
    bool IsDisposed() const { return isDisposed.load(std::memory_order_acquire); }
    // ObjectDisposedException naming "IServiceContainer" when disposed.
    void ThrowIfDisposed() const;

private:
    explicit ServiceProviderEngine(std::shared_ptr<ServiceContainerOptions> options);
    void AddBuiltIn(const Type& contract);
    void Add(const std::shared_ptr<ServiceEntity>& entity);
    ServiceEntityCollection& CollectionLocked(const Type& abstraction);
    enum class LookupResult { Unknown, Registered, Known };
    LookupResult Lookup(const Type& serviceType, Object& known, const ServiceEntity*& last) const;
    LookupResult LookupLocked(const Type& serviceType, Object& known, const ServiceEntity*& last) const;
    bool TryKnownLocked(const Type& serviceType, Object& known) const;
    Object ResolveFrom(const Type& serviceType, ServiceProviderEngineScope& scope, const ServiceEntity& last);

    CallSiteFactory callSiteFactory;
    CallSiteResolver callSiteResolver;
    // Guards both maps; innermost, held only for map work, never while user code runs.
    mutable SpinLock registryLock_;
    std::unordered_map<const Type*, std::shared_ptr<ServiceEntity>> implementations;
    std::vector<std::shared_ptr<ServiceEntity>> registrationOrder_;
    std::unordered_map<const Type*, ServiceEntityCollection> bindings;
    // Removed registrations: kept until the engine ends, so that a resolution running on another thread
    // never sees its registration freed (resolutions read them without counting references).
    std::vector<std::shared_ptr<ServiceEntity>> retired_;
    std::atomic<bool> isDisposed{false};
    std::atomic<int> count_{0};
    std::shared_ptr<ServiceContainerOptions> options_;
    std::unique_ptr<ServiceProviderEngineScope> rootScope_;
};

MODULES_TYPE(ServiceProviderEngine, "Modules.General.Ioc.ServiceProviderEngine",
             .Bases<IServiceContainer>().NoPublicConstructor())

}  // namespace Modules::General::Ioc
