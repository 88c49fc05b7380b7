/*
 * Stores registrations and answers service requests, with a table of known answers that is read
 * without registryLock_ in front of a registry guarded by it. A change updates the registry maps
 * under the lock and then publishes a newly built table through an atomic pointer. A request
 * probes the table inside a read section; a miss goes to Resolve, and NoteResolved puts a reusable
 * result into the next table. Replaced tables and removed entities are retired with an epoch tag,
 * since readers may hold raw pointers to them, and Reclaim frees them later. Add and the methods
 * ending in Locked expect the caller to hold registryLock_.
 */
#include "core/ioc/ServiceProviderEngine.h"

#include "core/ioc/ServiceProviderUtilities.h"
#include "core/ioc/TypeNameHelper.h"
#include "core/system/Exceptions.h"
#include "core/system/ReadEpochs.h"
#include "core/system/StringFormat.h"

#include <algorithm>
#include <cstdint>

namespace Modules::General::Ioc {

// The engine must be owned by a shared_ptr, because CreateScope calls shared_from_this.
std::shared_ptr<ServiceProviderEngine> ServiceProviderEngine::Create(std::shared_ptr<ServiceContainerOptions> options) {
    std::shared_ptr<ServiceProviderEngine> engine(new ServiceProviderEngine(std::move(options)));
    return engine;
}

ServiceProviderEngine::ServiceProviderEngine(std::shared_ptr<ServiceContainerOptions> options)
    : options_(std::move(options)) {
    // The root scope gets a null owner where CreateScope passes a shared one: no shared_ptr owns
    // the engine yet during construction, so shared_from_this cannot work here.
    rootScope_ = std::make_unique<ServiceProviderEngineScope>(*this, nullptr);
    AddBuiltIn(TypeOf<IServiceProvider>());
    AddBuiltIn(TypeOf<IServiceContainer>());
    AddBuiltIn(TypeOf<IServiceScopeFactory>());
}

// Open addressing over the abstraction's type record address; at most half full.
struct ServiceProviderEngine::KnownAnswers {
    // The raw pointers do not own anything: the registry, or the retired list after a removal,
    // keeps the entity and its call site allocated while a reader may follow them.
    struct Entry {
        const Type* type = nullptr;
        const ServiceEntity* last = nullptr;  // the abstraction's last registration
        Object value;                         // its answer when known without resolving
        Object asAbstraction;                 // the same answer seen as the abstraction (a constructor's argument)
        const TransientCallSite* transient = nullptr;  // the way to a new one, once built
    };
    std::vector<Entry> entries;
    // The table size less one. Sizes are powers of two, so masking wraps a probe: with 8 entries
    // the mask is 7 and the slot after 7 is 0.
    std::size_t mask = 0;

    // Type records are aligned, so the low address bits hardly differ; the shift and the
    // multiplication spread the higher bits before the caller applies the mask.
    static std::size_t Slot(const Type* type) {
        auto bits = reinterpret_cast<std::uintptr_t>(type);
        bits ^= bits >> 17;
        return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15ull >> 16);
    }
    // Probing stops at the type or at the first empty slot, so the loop ends only because the
    // table is never full.
    const Entry* Find(const Type& type) const {
        for (std::size_t i = Slot(&type) & mask;; i = (i + 1) & mask) {
            const Entry& entry = entries[i];
            if (entry.type == &type) return &entry;
            if (!entry.type) return nullptr;
        }
    }
    // Does not look for an existing entry of the same type; the keys come from the bindings map
    // and are therefore unique.
    void Add(Entry entry) {
        std::size_t i = Slot(entry.type) & mask;
        while (entries[i].type) i = (i + 1) & mask;
        entries[i] = std::move(entry);
    }
};

ServiceProviderEngine::~ServiceProviderEngine() = default;

std::size_t ServiceProviderEngine::RetiredCount() const {
    std::lock_guard lock(registryLock_);
    return retired_.size();
}

// The returned pointer leads into the current table, so the caller needs registryLock_ or an open
// read section for as long as it uses it.
const Object* ServiceProviderEngine::FindKnown(const Type& serviceType) const {
    const KnownAnswers* known = known_.load(std::memory_order_acquire);
    const KnownAnswers::Entry* entry = known ? known->Find(serviceType) : nullptr;
    return entry && entry->value ? &entry->value : nullptr;
}

// Rebuilds the whole table instead of changing the published one, which other threads may be
// probing at that moment.
void ServiceProviderEngine::PublishKnownLocked() {
    auto table = std::make_shared<KnownAnswers>();
    // For 3 bindings, 3 * 2 + 1 = 7 fits in 8 entries; for 4 the need is 9, so the size doubles to
    // 16.
    std::size_t size = 8;
    while (size < bindings.size() * 2 + 1) size *= 2;
    table->entries.resize(size);
    table->mask = size - 1;
    for (const auto& [type, collection] : bindings) {
        const auto& entity = collection.Last();
        // GetServiceEntityCollection stores empty collections for types without a registration,
        // and those have no last entity.
        if (!entity) continue;
        Object value;
        // Only a constant or an already made singleton has one answer for all scopes. Other
        // entries still go in, without a value, so that a request finds its last registration
        // without taking the lock.
        if (const ICallSite* callSite = entity->CallSite()) {
            if (callSite->Kind() == CallSiteKind::Constant) {
                value = static_cast<const ConstantCallSite*>(callSite)->implementationInstance;
            } else if (callSite->Kind() == CallSiteKind::Singleton) {
                static_cast<const SingletonCallSite*>(callSite)->TryGetResolved(value);
            }
        }
        Object asAbstraction;
        // The upcast may give a different address inside the same object. The new pointer shares
        // ownership with the original value, so the object lives as long as either of them; when
        // the upcast gives null, the entry keeps only the plain value.
        if (value)
            if (void* p = value.GetType()->Upcast(value.Get(), *type))
                asAbstraction = Object(std::shared_ptr<void>(value.pointer, p), type);
        const ICallSite* callSite = entity->CallSite();
        const auto* transient = callSite && callSite->Kind() == CallSiteKind::Transient
                                    ? static_cast<const TransientCallSite*>(callSite)
                                    : nullptr;
        table->Add(KnownAnswers::Entry{type, entity.get(), std::move(value), std::move(asAbstraction), transient});
    }
    // The new table must be visible before the old one is tagged as retired; otherwise a reader
    // starting after the tag could still pick up the old table.
    known_.store(table.get(), std::memory_order_release);
    if (knownOwner_) RetireLocked(std::move(knownOwner_));
    knownOwner_ = std::move(table);
}

void ServiceProviderEngine::RetireLocked(std::shared_ptr<const void> record) {
    retired_.push_back(Retired{std::move(record), ReadEpochs::Retire()});
}

void ServiceProviderEngine::Reclaim() {
    std::vector<Retired> freed;
    {
        // The first lock only serves the quick exit, so that calls with nothing retired do not
        // query the readers.
        std::lock_guard lock(registryLock_);
        if (retired_.empty()) return;
    }
    const std::uint64_t oldest = ReadEpochs::OldestReader();
    {
        std::lock_guard lock(registryLock_);
        // A record is kept while its tag is not below the oldest reader. With tags 4, 6 and 7 and
        // an oldest reader of 6, the record tagged 4 is freed and the other two wait for a later
        // call.
        auto keep = std::stable_partition(retired_.begin(), retired_.end(),
                                          [oldest](const Retired& r) { return r.tag >= oldest; });
        freed.assign(std::make_move_iterator(keep), std::make_move_iterator(retired_.end()));
        retired_.erase(keep, retired_.end());
    }
    // The records (and whatever only they held) go here, with no lock held.
}

// Called after a successful resolution to make the next request shorter. It rebuilds the table
// only for a registration that is still the last one for the type, and a call site of another kind
// than transient, singleton or constant changes nothing.
void ServiceProviderEngine::NoteResolved(const ServiceEntity& entity, const Type& serviceType) {
    const ICallSite* callSite = entity.CallSite();
    if (!callSite) return;
    Object value;
    if (callSite->Kind() == CallSiteKind::Transient) {
        // Its call site is built now: the table keeps the way to it, so the next ones skip the lookups.
        {
            std::lock_guard lock(registryLock_);
            auto it = bindings.find(&serviceType);
            // Resolution ran without the registry lock, so the entity may have been removed or
            // overridden in the meantime; its result must not then be published as the current
            // answer.
            if (it == bindings.end() || it->second.Last().get() != &entity) return;
            const KnownAnswers* known = known_.load(std::memory_order_acquire);
            const KnownAnswers::Entry* entry = known ? known->Find(serviceType) : nullptr;
            // Skips a full rebuild when the table already leads to this call site, for example
            // because another thread published it first.
            if (entry && entry->transient == callSite) return;
            PublishKnownLocked();
        }
        // Runs after the lock is released, so the destructors of freed records do not execute
        // under it. The caller's read section is still open and keeps the table it is using
        // allocated.
        Reclaim();
        return;
    }
    if (callSite->Kind() == CallSiteKind::Singleton) {
        if (!static_cast<const SingletonCallSite*>(callSite)->TryGetResolved(value) || !value) return;
    } else if (callSite->Kind() != CallSiteKind::Constant ||
               !static_cast<const ConstantCallSite*>(callSite)->implementationInstance) {
        return;
    }
    {
        std::lock_guard lock(registryLock_);
        auto it = bindings.find(&serviceType);
        if (it == bindings.end() || it->second.Last().get() != &entity) return;
        if (const Object* known = FindKnown(serviceType); known && *known == value) return;
        PublishKnownLocked();
    }
    Reclaim();
}

// Registers the engine as the answer for one of its own contracts, with a ready constant call
// site, so the table published by Add can answer at once.
void ServiceProviderEngine::AddBuiltIn(const Type& contract) {
    // The engine answers for itself without owning itself.
    Object self(std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void*>(this)),
                &TypeOf<ServiceProviderEngine>());
    auto bindings = std::make_shared<const std::vector<ServiceBinding>>(
        std::vector<ServiceBinding>{{&contract, ServiceBindingOptions::None}});
    // The contract also serves as the implementation type. The implementations map is keyed by
    // that type, so the three built-ins get separate keys although they share one object.
    auto entity = std::make_shared<ServiceEntity>(ServiceLifetime::Singleton, std::move(bindings), &contract,
                                                  std::make_shared<ConstantCallSite>(self));
    std::lock_guard lock(registryLock_);
    Add(entity);
}

void ServiceProviderEngine::ThrowDisposed() { throw ObjectDisposedException("IServiceContainer"); }

// A missing type yields one shared empty collection, so no map entry is created before Add has
// passed its checks. The result is for reading only, because that shared object is const.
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
    // Two bindings of one type were both computed from the stored collection, so the later result
    // replaces the earlier one and the entity still enters the collection once.
    for (auto& [type, collection] : updates) bindings[type] = std::move(collection);
    implementations.emplace(entity->ImplementationType, entity);
    registrationOrder_.push_back(entity);
    count_.fetch_add(1, std::memory_order_acq_rel);
    // Comes last, so the table is built from the finished maps. The new entity usually has no call
    // site yet, and its entry then just points to it as the last registration.
    PublishKnownLocked();
}

void ServiceProviderEngine::AddService(const IServiceDescriptor& descriptor) {
    ThrowIfDisposed();
    // The descriptor's virtual getters run here, before AddEntity takes the registry lock.
    auto entity = std::make_shared<ServiceEntity>(descriptor);
    AddEntity(entity);
    Reclaim();
}

void ServiceProviderEngine::AddEntity(const std::shared_ptr<ServiceEntity>& entity) {
    std::lock_guard lock(registryLock_);
    if (!entity->ImplementationType) throw ArgumentNullException("ImplementationType");
    // An implementation type can be registered once: adding it as Singleton and then as Scoped
    // throws, while an identical second registration is accepted and changes nothing.
    if (auto existing = implementations.find(entity->ImplementationType); existing != implementations.end()) {
        // The same registration again (same lifetime, instance or factory, and bindings) is already in place.
        if (existing->second->EqualsTo(*entity)) return;
        throw InvalidOperationException(StringFormat(ServiceProviderUtilities::CannotAddServiceExceptionMessage,
                                                     TypeNameHelper::GetTypeDisplayName(*entity->ImplementationType)));
    }
    // Add dereferences each binding type, so a null one has to be refused before that.
    if (entity->Bindings)
        for (const auto& binding : *entity->Bindings)
            if (!binding.Type) throw ArgumentNullException("Type");
    Add(entity);
}

bool ServiceProviderEngine::RemoveService(const IServiceDescriptor& descriptor) {
    ThrowIfDisposed();
    // The descriptor is read before the lock: no user code runs under the registry lock.
    ServiceEntity probe(descriptor);
    if (!RemoveEntity(probe)) return false;
    Reclaim();
    return true;
}

// Removes a registration only when the stored record for the implementation type equals the probe
// in full; a different lifetime alone gives false and leaves the registry untouched.
bool ServiceProviderEngine::RemoveEntity(const ServiceEntity& probe) {
    std::shared_ptr<ServiceEntity> removed;
    std::lock_guard lock(registryLock_);
    auto it = implementations.find(probe.ImplementationType);
    if (it == implementations.end() || !it->second->EqualsTo(probe)) return false;
    // Keeps the entity alive through the erasures below, which drop the registry's own references
    // to it.
    removed = it->second;
    if (removed->Bindings) {
        for (const auto& binding : *removed->Bindings) {
            auto found = bindings.find(binding.Type);
            // A type bound twice by the same entity may already have lost its map entry in an
            // earlier pass.
            if (found == bindings.end()) continue;
            // An overridden registration takes over again: from {A, B}, removing B leaves A as the
            // last one.
            ServiceEntityCollection rest = found->second.Remove(removed);
            if (rest.Empty()) bindings.erase(found);
            else found->second = std::move(rest);
        }
    }
    implementations.erase(it);
    // The table without this entity must be published before the entity is retired. Readers of the
    // earlier table may still follow its raw pointers, and the retirement tag has to cover them.
    PublishKnownLocked();
    RetireLocked(removed);
    for (auto r = registrationOrder_.begin(); r != registrationOrder_.end(); ++r) {
        if (*r == removed) {
            registrationOrder_.erase(r);
            break;
        }
    }
    count_.fetch_sub(1, std::memory_order_acq_rel);
    return true;
}

// Inlined into each public form: a known answer is a probe of the table and a copy.
template <bool AsRequested>
[[gnu::always_inline]] inline Object ServiceProviderEngine::Answer(const Type& serviceType, ServiceProviderEngineScope& scope) {
    // Tries the cheapest answer first: the object seen as the abstraction if the caller asked for
    // that, then the plain value, then a new object from a transient call site. An empty transient
    // result falls through to Resolve.
    ThrowIfDisposed();
    ReadEpochs::ReadSection reading;  // what is read below stays allocated until the section ends
    const KnownAnswers* known = known_.load(std::memory_order_acquire);
    const KnownAnswers::Entry* entry = known ? known->Find(serviceType) : nullptr;
    if (entry) {
        if constexpr (AsRequested)
            if (entry->asAbstraction) return entry->asAbstraction;
        if (entry->value) return entry->value;
        if (entry->transient)
            if (Object made = callSiteResolver.VisitTransientCallSite(*entry->transient, scope)) return made;
    }
    // Passing the last registration from the table spares Resolve the locked lookup; null makes it
    // search the registry.
    return Resolve(serviceType, scope, entry ? entry->last : nullptr);
}

Object ServiceProviderEngine::GetService(const Type& serviceType) { return Answer<false>(serviceType, *rootScope_); }
Object ServiceProviderEngine::GetServiceAs(const Type& serviceType) { return Answer<true>(serviceType, *rootScope_); }

Object ServiceProviderEngine::GetServiceAs(const Type& serviceType, ServiceProviderEngineScope& scope) {
    return Answer<true>(serviceType, scope);
}

Object ServiceProviderEngine::GetService(const Type& serviceType, ServiceProviderEngineScope& scope) {
    return Answer<false>(serviceType, scope);
}


// The slow path, kept out of line so that the inlined Answer stays small. It relies on the
// caller's read section, since last is a raw pointer used after the registry lock is released.
[[gnu::noinline]] Object ServiceProviderEngine::Resolve(const Type& serviceType, ServiceProviderEngineScope& scope,
                                      const ServiceEntity* last) {
    Object result;
    LookupResult found = LookupResult::Registered;
    if (!last) found = Lookup(serviceType, result, last);
    if (found == LookupResult::Registered) {
        result = ResolveFrom(serviceType, scope, *last);
        if (result) NoteResolved(*last, serviceType);
    } else if (found == LookupResult::Unknown) {
        // With no registration for the exact type, the resolver still gets to answer the request
        // in its own way.
        result = callSiteResolver.Resolve(serviceType, scope);
    } else if (last) {
        NoteResolved(*last, serviceType);  // made by another path (a list, a dependency)
    }
    return result;
}

// The exact registration has priority; the collection form is tried only when that gives an empty
// object.
Object ServiceProviderEngine::ResolveFrom(const Type& serviceType, ServiceProviderEngineScope& scope,
                                          const ServiceEntity& last) {
    Object exact = callSiteResolver.ResolveServiceImplementation(serviceType, scope, last);
    if (exact) return exact;
    return callSiteResolver.TryResolveCollection(serviceType, scope);
}

// Fills out in the order of types, so out needs room for types.size() objects and no type pointer
// may be null.
void ServiceProviderEngine::ResolveArguments(std::span<const Type* const> types, ServiceProviderEngineScope& scope,
                                             Object* out) {
    ThrowIfDisposed();
    // Spans the whole loop, because the table loaded once below must stay allocated even when a
    // GetService call publishes a newer one.
    ReadEpochs::ReadSection reading;
    // A constructor takes each argument as its parameter's type: a known answer comes already seen as it.
    const KnownAnswers* known = known_.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < types.size(); ++i) {
        const KnownAnswers::Entry* entry = known ? known->Find(*types[i]) : nullptr;
        if (entry && entry->asAbstraction) {
            out[i] = entry->asAbstraction;
        } else if (entry && entry->value) {
            out[i] = entry->value;
        } else {
            // GetService loads the table afresh, so it can find an answer published while an
            // earlier argument was resolved, which the table held here does not show.
            out[i] = GetService(*types[i], scope);
        }
    }
}

ServiceProviderEngine::LookupResult ServiceProviderEngine::Lookup(const Type& serviceType, Object& known,
                                                                  const ServiceEntity*& last) const {
    std::lock_guard lock(registryLock_);
    return LookupLocked(serviceType, known, last);
}

ServiceProviderEngine::LookupResult ServiceProviderEngine::LookupLocked(const Type& serviceType, Object& known,
                                                                        const ServiceEntity*& last) const {
    auto it = bindings.find(&serviceType);
    // Unknown leaves last as the caller passed it, here and for a stored empty collection; Resolve
    // passes null.
    if (it == bindings.end()) return LookupResult::Unknown;
    const auto& entity = it->second.Last();
    if (!entity) return LookupResult::Unknown;
    if (const ICallSite* callSite = entity->CallSite()) {
        // A constant, or a singleton the root scope made, is read here without resolving; an empty one
        // goes the long way (the sequence lookup comes next).
        last = entity.get();  // a removed registration is freed only after the caller's read section
        if (callSite->Kind() == CallSiteKind::Constant) {
            known = static_cast<const ConstantCallSite*>(callSite)->implementationInstance;
            if (known) return LookupResult::Known;
        } else if (callSite->Kind() == CallSiteKind::Singleton &&
                   static_cast<const SingletonCallSite*>(callSite)->TryGetResolved(known) && known) {
            return LookupResult::Known;
        }
    }
    last = entity.get();  // a removed registration is freed only after the caller's read section
    return LookupResult::Registered;
}

std::shared_ptr<IServiceScope> ServiceProviderEngine::CreateScope() {
    ThrowIfDisposed();
    return std::make_shared<ServiceProviderEngineScope>(*this, shared_from_this());
}

void ServiceProviderEngine::Dispose() {
    // The flag is set before the root scope is disposed, so other threads can see it while the
    // scope is still going down.
    isDisposed.store(true, std::memory_order_release);
    rootScope_->Dispose();
}

// Returns a copy, which stays valid and unchanged after the lock is released whatever happens to
// the registry.
ServiceEntityCollection ServiceProviderEngine::GetServiceEntityCollection(const Type& abstraction) {
    std::lock_guard lock(registryLock_);
    auto it = bindings.find(&abstraction);
    if (it != bindings.end()) return it->second;
    ServiceEntityCollection collection;
    // Walks in registration order, so the last entity added here is the latest registration, and
    // CheckAndAdd applies the same exclusivity rules as Add.
    for (const auto& entity : registrationOrder_)
        if (entity->ContainsServiceAbstraction(abstraction)) collection = collection.CheckAndAdd(entity, abstraction);
    // An empty result is stored as well, so the next request for this type does not scan again; a
    // later Add starts from that empty entry.
    bindings.emplace(&abstraction, collection);
    return collection;
}

std::shared_ptr<ServiceEntity> ServiceProviderEngine::GetLastServiceEntity(const Type& abstraction) {
    {
        std::lock_guard lock(registryLock_);
        auto it = bindings.find(&abstraction);
        if (it != bindings.end()) return it->second.Last();
    }
    // The lock is released first because this call takes it itself; it searches the map again, so
    // an entry added in between is still found.
    return GetServiceEntityCollection(abstraction).Last();
}

// Builds the call site on first use and returns the same one afterwards. If the factory throws,
// nothing is stored and the next call tries again.
const ICallSite& ServiceProviderEngine::GetServiceCallSite(const ServiceEntity& entity,
                                                           ServiceProviderEngineScope& scope, CallSiteChain* chain) {
    if (const ICallSite* built = entity.CallSite()) return *built;
    std::lock_guard lock(entity.Lock());
    // Another thread may have finished the call site while this one waited for the lock. The lock
    // belongs to the entity, so building one service does not block the building of another, and
    // it is recursive, so a nested call on the same thread can enter.
    if (const ICallSite* built = entity.CallSite()) return *built;
    auto callSite = callSiteFactory.CreateCallSite(entity, scope, chain);
    // The reference is taken before ownership moves into the entity; the object itself stays at
    // its address, so the reference remains good while the entity keeps it.
    const ICallSite& result = *callSite;
    const_cast<ServiceEntity&>(entity).SetCallSite(std::move(callSite));
    return result;
}

}  // namespace Modules::General::Ioc
