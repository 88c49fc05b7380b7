#pragma once

#include "core/ioc/CallSite.h"
#include "core/ioc/IServiceDescriptor.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Modules::General::Ioc {

// One registration inside the container: what the descriptor said when it was added, and the call
// site built for it on first resolution. Its own lock guards the building of the call site.
class ServiceEntity {
public:
    // Reads Lifetime, Bindings, ImplementationType, ImplementationInstance, ImplementationFactory once each.
    explicit ServiceEntity(const IServiceDescriptor& descriptor);
    ServiceEntity(ServiceLifetime lifetime, ServiceBindings bindings, const Type* implementationType,
                  std::shared_ptr<const ICallSite> callSite);
    ServiceEntity(const ServiceEntity&) = delete;
    ServiceEntity& operator=(const ServiceEntity&) = delete;

    const ServiceLifetime Lifetime;
    const ServiceBindings Bindings;
    const Type* const ImplementationType;
    const Object ImplementationInstance;
    const ServiceFactory ImplementationFactory;

    // Null until built; published whole, read without a lock.
    const ICallSite* CallSite() const { return callSitePointer_.load(std::memory_order_acquire); }
    void SetCallSite(std::shared_ptr<const ICallSite> callSite);
    std::recursive_mutex& Lock() const { return lock_; }

    bool ContainsServiceAbstraction(const Type& type) const;
    bool TryGetServiceAbstraction(const Type& type, ServiceBinding& binding) const;
    // The last binding with this type; else InvalidCastException.
    ServiceBinding GetServiceAbstraction(const Type& type) const;
    bool EqualsTo(const IServiceDescriptor& descriptor) const;
    // The same comparison against what another registration record read from its descriptor.
    bool EqualsTo(const ServiceEntity& other) const;
    // Checks the registration; registration itself does not call it.
    void Validate() const;

private:
    std::shared_ptr<const ICallSite> callSite_;
    std::atomic<const ICallSite*> callSitePointer_{nullptr};
    mutable std::recursive_mutex lock_;
};

// The registrations bound to one abstraction type; a value: every change makes a new collection.
struct ServiceEntityCollection {
    using EntityList = std::vector<std::shared_ptr<ServiceEntity>>;

    std::shared_ptr<ServiceEntity> serviceEntity;
    std::shared_ptr<const EntityList> serviceEntities;
    ServiceBindingOptions serviceBindingOptions = ServiceBindingOptions::None;

    bool Empty() const { return !serviceEntity && !serviceEntities; }
    int Count() const {
        return serviceEntities ? static_cast<int>(serviceEntities->size()) : (serviceEntity ? 1 : 0);
    }
    const std::shared_ptr<ServiceEntity>& Last() const {
        return serviceEntities ? serviceEntities->back() : serviceEntity;
    }
    // IndexOutOfRangeException outside the collection.
    const std::shared_ptr<ServiceEntity>& Item(int index) const;

    // Exclusive rules, then Add.
    ServiceEntityCollection CheckAndAdd(const std::shared_ptr<ServiceEntity>& entity, const ServiceBinding& binding) const;
    ServiceEntityCollection CheckAndAdd(const std::shared_ptr<ServiceEntity>& entity, const Type& abstraction) const;
    ServiceEntityCollection Add(const std::shared_ptr<ServiceEntity>& entity, ServiceBindingOptions options) const;
    ServiceEntityCollection Remove(const std::shared_ptr<ServiceEntity>& entity) const;
};

}  // namespace Modules::General::Ioc
