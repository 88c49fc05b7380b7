#include "core/ioc/ServiceProviderEngine.h"

#include "core/ioc/ServiceProviderUtilities.h"
#include "core/ioc/TypeNameHelper.h"
#include "core/system/Exceptions.h"
#include "core/system/StringFormat.h"

#include <algorithm>
#include <cstdint>

namespace Modules::General::Ioc {

std::shared_ptr<ServiceProviderEngine> ServiceProviderEngine::Create(std::shared_ptr<ServiceContainerOptions> options) {
    std::shared_ptr<ServiceProviderEngine> engine(new ServiceProviderEngine(std::move(options)));
    return engine;
}

ServiceProviderEngine::ServiceProviderEngine(std::shared_ptr<ServiceContainerOptions> options)
    : options_(std::move(options)) {
    rootScope_ = std::make_unique<ServiceProviderEngineScope>(*this, nullptr);
    AddBuiltIn(TypeOf<IServiceProvider>());
    AddBuiltIn(TypeOf<IServiceContainer>());
    AddBuiltIn(TypeOf<IServiceScopeFactory>());
}

ServiceProviderEngine::~ServiceProviderEngine() = default;

void ServiceProviderEngine::AddBuiltIn(const Type& contract) {
    // The engine answers for itself without owning itself.
    Object self(std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void*>(this)),
                &TypeOf<ServiceProviderEngine>());
    auto bindings = std::make_shared<const std::vector<ServiceBinding>>(
        std::vector<ServiceBinding>{{&contract, ServiceBindingOptions::None}});
    auto entity = std::make_shared<ServiceEntity>(ServiceLifetime::Singleton, std::move(bindings), &contract,
                                                  std::make_shared<ConstantCallSite>(self));
    std::lock_guard lock(registryLock_);
    Add(entity);
}

void ServiceProviderEngine::ThrowIfDisposed() const {
    if (IsDisposed()) throw ObjectDisposedException("IServiceContainer");
}

ServiceEntityCollection& ServiceProviderEngine::CollectionLocked(const Type& abstraction) {
    static const ServiceEntityCollection empty;
    auto it = bindings.find(&abstraction);
    return it == bindings.end() ? const_cast<ServiceEntityCollection&>(empty) : it->second;
}

void ServiceProviderEngine::Add(const std::shared_ptr<ServiceEntity>& entity) {
    // Every new collection is computed before anything is stored: a conflict leaves the registry as it was.
    std::vector<std::pair<const Type*, ServiceEntityCollection>> updates;
    if (entity->Bindings) {
        updates.reserve(entity->Bindings->size());
        for (const auto& binding : *entity->Bindings)
            updates.emplace_back(binding.Type, CollectionLocked(*binding.Type).CheckAndAdd(entity, binding));
    }
    for (auto& [type, collection] : updates) bindings[type] = std::move(collection);
    implementations.emplace(entity->ImplementationType, entity);
    registrationOrder_.push_back(entity);
    count_.fetch_add(1, std::memory_order_acq_rel);
}

void ServiceProviderEngine::AddService(const IServiceDescriptor& descriptor) {
    ThrowIfDisposed();
    auto entity = std::make_shared<ServiceEntity>(descriptor);
    std::lock_guard lock(registryLock_);
    if (!entity->ImplementationType) throw ArgumentNullException("ImplementationType");
    if (auto existing = implementations.find(entity->ImplementationType); existing != implementations.end()) {
        // The same registration again (same lifetime, instance or factory, and bindings) is already in place.
        if (existing->second->EqualsTo(descriptor)) return;
        throw InvalidOperationException(StringFormat(ServiceProviderUtilities::CannotAddServiceExceptionMessage,
                                                     TypeNameHelper::GetTypeDisplayName(*entity->ImplementationType)));
    }
    if (entity->Bindings)
        for (const auto& binding : *entity->Bindings)
            if (!binding.Type) throw ArgumentNullException("Type");
    Add(entity);
}

bool ServiceProviderEngine::RemoveService(const IServiceDescriptor& descriptor) {
    ThrowIfDisposed();
    // The descriptor is read before the lock: no user code runs under the registry lock.
    ServiceEntity probe(descriptor);
    std::shared_ptr<ServiceEntity> removed;
    std::lock_guard lock(registryLock_);
    auto it = implementations.find(probe.ImplementationType);
    if (it == implementations.end() || !it->second->EqualsTo(probe)) return false;
    removed = it->second;
    if (removed->Bindings) {
        for (const auto& binding : *removed->Bindings) {
            auto found = bindings.find(binding.Type);
            if (found == bindings.end()) continue;
            ServiceEntityCollection rest = found->second.Remove(removed);
            if (rest.Empty()) bindings.erase(found);
            else found->second = std::move(rest);
        }
    }
    implementations.erase(it);
    retired_.push_back(removed);
    for (auto r = registrationOrder_.begin(); r != registrationOrder_.end(); ++r) {
        if (*r == removed) {
            registrationOrder_.erase(r);
            break;
        }
    }
    count_.fetch_sub(1, std::memory_order_acq_rel);
    return true;
}

Object ServiceProviderEngine::GetService(const Type& serviceType) { return GetService(serviceType, *rootScope_); }

Object ServiceProviderEngine::GetService(const Type& serviceType, ServiceProviderEngineScope& scope) {
    ThrowIfDisposed();
    Object result;
    const ServiceEntity* last = nullptr;
    LookupResult found = Lookup(serviceType, result, last);
    if (found == LookupResult::Registered) result = ResolveFrom(serviceType, scope, *last);
    else if (found == LookupResult::Unknown) result = callSiteResolver.Resolve(serviceType, scope);
    return result;
}

Object ServiceProviderEngine::ResolveFrom(const Type& serviceType, ServiceProviderEngineScope& scope,
                                          const ServiceEntity& last) {
    Object exact = callSiteResolver.ResolveServiceImplementation(serviceType, scope, last);
    if (exact) return exact;
    return callSiteResolver.TryResolveCollection(serviceType, scope);
}

void ServiceProviderEngine::ResolveArguments(std::span<const Type* const> types, ServiceProviderEngineScope& scope,
                                             Object* out) {
    ThrowIfDisposed();
    // One pass under the lock answers every argument that is already known; the others resolve after.
    std::uint64_t pending = 0;
    const std::size_t firstPass = std::min<std::size_t>(types.size(), 64);
    {
        std::lock_guard lock(registryLock_);
        for (std::size_t i = 0; i < firstPass; ++i)
            if (!TryKnownLocked(*types[i], out[i])) pending |= std::uint64_t{1} << i;
    }
    for (std::size_t i = 0; i < types.size(); ++i)
        if (i >= 64 || (pending >> i) & 1) out[i] = GetService(*types[i], scope);
}

bool ServiceProviderEngine::TryKnownLocked(const Type& serviceType, Object& known) const {
    auto it = bindings.find(&serviceType);
    if (it == bindings.end()) return false;
    const auto& entity = it->second.Last();
    if (!entity) return false;
    const ICallSite* callSite = entity->CallSite();
    if (!callSite) return false;
    if (callSite->Kind() == CallSiteKind::Constant) {
        known = static_cast<const ConstantCallSite*>(callSite)->implementationInstance;
    } else if (callSite->Kind() != CallSiteKind::Singleton ||
               !static_cast<const SingletonCallSite*>(callSite)->TryGetResolved(known)) {
        return false;
    }
    return static_cast<bool>(known);
}

ServiceProviderEngine::LookupResult ServiceProviderEngine::Lookup(const Type& serviceType, Object& known,
                                                                  const ServiceEntity*& last) const {
    std::lock_guard lock(registryLock_);
    return LookupLocked(serviceType, known, last);
}

ServiceProviderEngine::LookupResult ServiceProviderEngine::LookupLocked(const Type& serviceType, Object& known,
                                                                        const ServiceEntity*& last) const {
    auto it = bindings.find(&serviceType);
    if (it == bindings.end()) return LookupResult::Unknown;
    const auto& entity = it->second.Last();
    if (!entity) return LookupResult::Unknown;
    if (const ICallSite* callSite = entity->CallSite()) {
        // A constant, or a singleton the root scope made, is read here without resolving; an empty one
        // goes the long way (the sequence lookup comes next).
        if (callSite->Kind() == CallSiteKind::Constant) {
            known = static_cast<const ConstantCallSite*>(callSite)->implementationInstance;
            if (known) return LookupResult::Known;
        } else if (callSite->Kind() == CallSiteKind::Singleton &&
                   static_cast<const SingletonCallSite*>(callSite)->TryGetResolved(known) && known) {
            return LookupResult::Known;
        }
    }
    last = entity.get();  // registrations are retired, never freed, while the engine lives
    return LookupResult::Registered;
}

std::shared_ptr<IServiceScope> ServiceProviderEngine::CreateScope() {
    ThrowIfDisposed();
    return std::make_shared<ServiceProviderEngineScope>(*this, shared_from_this());
}

void ServiceProviderEngine::Dispose() {
    isDisposed.store(true, std::memory_order_release);
    rootScope_->Dispose();
}

ServiceEntityCollection ServiceProviderEngine::GetServiceEntityCollection(const Type& abstraction) {
    std::lock_guard lock(registryLock_);
    auto it = bindings.find(&abstraction);
    if (it != bindings.end()) return it->second;
    ServiceEntityCollection collection;
    for (const auto& entity : registrationOrder_)
        if (entity->ContainsServiceAbstraction(abstraction)) collection = collection.CheckAndAdd(entity, abstraction);
    bindings.emplace(&abstraction, collection);
    return collection;
}

std::shared_ptr<ServiceEntity> ServiceProviderEngine::GetLastServiceEntity(const Type& abstraction) {
    {
        std::lock_guard lock(registryLock_);
        auto it = bindings.find(&abstraction);
        if (it != bindings.end()) return it->second.Last();
    }
    return GetServiceEntityCollection(abstraction).Last();
}

const ICallSite& ServiceProviderEngine::GetServiceCallSite(const ServiceEntity& entity,
                                                           ServiceProviderEngineScope& scope, CallSiteChain* chain) {
    if (const ICallSite* built = entity.CallSite()) return *built;
    std::lock_guard lock(entity.Lock());
    if (const ICallSite* built = entity.CallSite()) return *built;
    auto callSite = callSiteFactory.CreateCallSite(entity, scope, chain);
    const ICallSite& result = *callSite;
    const_cast<ServiceEntity&>(entity).SetCallSite(std::move(callSite));
    return result;
}

}  // namespace Modules::General::Ioc
