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
    Object GetServiceAs(const Type& serviceType) override;
    std::shared_ptr<IServiceScope> CreateScope() override;
    void Dispose() override;

    // Resolution through a scope (checks the engine is not disposed).
    Object GetService(const Type& serviceType, ServiceProviderEngineScope& scope);
    // As GetService; a known answer comes already seen as `serviceType`.
    Object GetServiceAs(const Type& serviceType, ServiceProviderEngineScope& scope);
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
    // Removed registrations and replaced answer tables not yet freed (a resolution may still read them).
    std::size_t RetiredCount() const;
    // ObjectDisposedException naming "IServiceContainer" when disposed.
    void ThrowIfDisposed() const {
        if (IsDisposed()) ThrowDisposed();
    }

private:
    [[noreturn]] static void ThrowDisposed();
    explicit ServiceProviderEngine(std::shared_ptr<ServiceContainerOptions> options);
    void AddBuiltIn(const Type& contract);
    void Add(const std::shared_ptr<ServiceEntity>& entity);
    void AddEntity(const std::shared_ptr<ServiceEntity>& entity);
    bool RemoveEntity(const ServiceEntity& probe);
    ServiceEntityCollection& CollectionLocked(const Type& abstraction);
    enum class LookupResult { Unknown, Registered, Known };
    LookupResult Lookup(const Type& serviceType, Object& known, const ServiceEntity*& last) const;
    LookupResult LookupLocked(const Type& serviceType, Object& known, const ServiceEntity*& last) const;
    Object ResolveFrom(const Type& serviceType, ServiceProviderEngineScope& scope, const ServiceEntity& last);
    // GetService and GetServiceAs: the table of known answers first, then the way past it.
    template <bool AsRequested>
    Object Answer(const Type& serviceType, ServiceProviderEngineScope& scope);
    // The way past the table of known answers: `last` is the registration found there, if any.
    Object Resolve(const Type& serviceType, ServiceProviderEngineScope& scope, const ServiceEntity* last);

    // The answers known without resolving: for each abstraction whose last registration is a
    // constant or a singleton already made, its object. Immutable once published; readers find it
    // without the lock inside a read section, writers replace it whole.
    struct KnownAnswers;
    const Object* FindKnown(const Type& serviceType) const;
    // Builds and publishes the table from the bindings (registry lock held); the old one is retired.
    void PublishKnownLocked();
    // Publishes a new table when the registration's answer became known by this resolution.
    void NoteResolved(const ServiceEntity& entity, const Type& serviceType);
    void RetireLocked(std::shared_ptr<const void> record);
    // Frees the retired records no reader can hold any more (outside the registry lock).
    void Reclaim();

    CallSiteFactory callSiteFactory;
    CallSiteResolver callSiteResolver;
    // Guards both maps; innermost, held only for map work, never while user code runs.
    mutable SpinLock registryLock_;
    std::unordered_map<const Type*, std::shared_ptr<ServiceEntity>> implementations;
    std::vector<std::shared_ptr<ServiceEntity>> registrationOrder_;
    std::unordered_map<const Type*, ServiceEntityCollection> bindings;
    // Removed registrations and replaced tables, each with its read-epoch tag: resolutions read them
    // without counting references, so they are freed only once every resolution that could have
    // reached them has ended (see ReadEpochs).
    struct Retired {
        std::shared_ptr<const void> record;
        std::uint64_t tag = 0;
    };
    std::vector<Retired> retired_;
    std::shared_ptr<const KnownAnswers> knownOwner_;
    std::atomic<const KnownAnswers*> known_{nullptr};
    std::atomic<bool> isDisposed{false};
    std::atomic<int> count_{0};
    std::shared_ptr<ServiceContainerOptions> options_;
    std::unique_ptr<ServiceProviderEngineScope> rootScope_;
};

MODULES_TYPE(ServiceProviderEngine, "Modules.General.Ioc.ServiceProviderEngine",
             .Bases<IServiceContainer>().NoPublicConstructor())

}  // namespace Modules::General::Ioc
