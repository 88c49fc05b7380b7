/*
 * Describes how a service instance is obtained as a small tree of call sites, plus the visitor
 * interface that walks it. The innermost site names the source of the instance: a constant, a
 * factory, a type or a constructor with its parameter types. Transient, scoped and singleton sites
 * wrap another site and stand for its lifetime. Accept leads from a site to the visit method for
 * its class and hands the scope on, so the work of creating instances is left to the visitor. A
 * singleton site also keeps a published copy of its instance.
 */
#pragma once

#include "core/ioc/IServiceDescriptor.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Modules::General::Ioc {

class ServiceProviderEngineScope;
class ICallSiteVisitor;

// The first three values mark lifetime wrappers, the other four mark sites that are a source of
// instances.
enum class CallSiteKind : std::int32_t {
    Transient = 0, Scope = 1, Singleton = 2, Activator = 3, Constructor = 4, Constant = 5, Factory = 6
};

// How one registration produces its instance; immutable once built and shared by every resolution.
class ICallSite {
public:
    virtual ~ICallSite() = default;
    // Fixed by the class (kept as a value: resolution reads it on every request).
    CallSiteKind Kind() const { return kind_; }
    // The override in each concrete class picks the visit method, so a visitor needs neither a
    // cast nor a switch on Kind.
    virtual Object Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const = 0;

protected:
    explicit ICallSite(CallSiteKind kind) : kind_(kind) {}

private:
    const CallSiteKind kind_;
};

class ConstantCallSite;
class FactoryCallSite;
class ActivatorCallSite;
class ConstructorCallSite;
class TransientCallSite;
class ScopedCallSite;
class SingletonCallSite;

// One method for each concrete call site class; a new class needs its own method here and an
// Accept that calls it.
class ICallSiteVisitor {
public:
    virtual ~ICallSiteVisitor() = default;
    virtual Object VisitTransientCallSite(const TransientCallSite& callSite, ServiceProviderEngineScope& scope) = 0;
    virtual Object VisitScopedCallSite(const ScopedCallSite& callSite, ServiceProviderEngineScope& scope) = 0;
    virtual Object VisitSingletonCallSite(const SingletonCallSite& callSite, ServiceProviderEngineScope& scope) = 0;
    virtual Object VisitActivatorCallSite(const ActivatorCallSite& callSite, ServiceProviderEngineScope& scope) = 0;
    virtual Object VisitConstructorCallSite(const ConstructorCallSite& callSite, ServiceProviderEngineScope& scope) = 0;
    virtual Object VisitConstantCallSite(const ConstantCallSite& callSite, ServiceProviderEngineScope& scope) = 0;
    virtual Object VisitFactoryCallSite(const FactoryCallSite& callSite, ServiceProviderEngineScope& scope) = 0;
};

class ConstantCallSite final : public ICallSite {
public:
    explicit ConstantCallSite(Object instance) : ICallSite(CallSiteKind::Constant), implementationInstance(std::move(instance)) {}
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitConstantCallSite(*this, s);
    }
    const Object implementationInstance;
};

class FactoryCallSite final : public ICallSite {
public:
    explicit FactoryCallSite(ServiceFactory factory) : ICallSite(CallSiteKind::Factory), implementationFactory(std::move(factory)) {}
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitFactoryCallSite(*this, s);
    }
    const ServiceFactory implementationFactory;
};

// Used for a type whose single constructor takes no parameters, so there is no constructor or
// parameter list to keep.
class ActivatorCallSite final : public ICallSite {
public:
    // Keeps only the address, so the Type has to outlive the call site.
    explicit ActivatorCallSite(const Type& type) : ICallSite(CallSiteKind::Activator), implementationType(&type) {}
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitActivatorCallSite(*this, s);
    }
    const Type* const implementationType;
};

class ConstructorCallSite final : public ICallSite {
public:
    // The constructor is kept by address and must outlive the call site, while the list of types
    // is owned.
    ConstructorCallSite(const ConstructorInfo& constructor, std::vector<const Type*> types)
        : ICallSite(CallSiteKind::Constructor), constructorInfo(&constructor), serviceTypes(std::move(types)) {}
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitConstructorCallSite(*this, s);
    }
    const ConstructorInfo* const constructorInfo;
    // Same order as the parameter types that GetServiceTypes was given.
    const std::vector<const Type*> serviceTypes;
};

class TransientCallSite final : public ICallSite {
public:
    explicit TransientCallSite(std::shared_ptr<const ICallSite> inner)
        : ICallSite(CallSiteKind::Transient), CallSite(std::move(inner)) {}
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitTransientCallSite(*this, s);
    }
    const std::shared_ptr<const ICallSite> CallSite;
};

// Not final, because the singleton site reuses its fields and differs in kind and visit method.
class ScopedCallSite : public ICallSite {
public:
    ScopedCallSite(std::shared_ptr<const ICallSite> inner, const Type* cacheKey)
        : ScopedCallSite(CallSiteKind::Scope, std::move(inner), cacheKey) {}
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitScopedCallSite(*this, s);
    }
    const std::shared_ptr<const ICallSite> CallSite;
    // The implementation type of the registration as passed to ApplyLifetime; null when the
    // registration names none, as a registration with only a factory may.
    const Type* const CacheKey;

protected:
    // Lets the derived singleton site report its own kind, which is fixed at construction.
    ScopedCallSite(CallSiteKind kind, std::shared_ptr<const ICallSite> inner, const Type* cacheKey)
        : ICallSite(kind), CallSite(std::move(inner)), CacheKey(cacheKey) {}
};

class SingletonCallSite final : public ScopedCallSite {
public:
    SingletonCallSite(std::shared_ptr<const ICallSite> inner, const Type* cacheKey)
        : ScopedCallSite(CallSiteKind::Singleton, std::move(inner), cacheKey) {}
    using ScopedCallSite::ScopedCallSite;
    // Overridden again, since the inherited Accept would send a singleton to the scoped visit
    // method.
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitSingletonCallSite(*this, s);
    }

    // The instance once the root scope cached it (its cache entry never changes while the container
    // lives), so later requests skip the root scope's lock.
    bool TryGetResolved(Object& out) const {
        // The acquire load pairs with the release store in SetResolved: a thread that reads true
        // also sees the finished value_. No write to value_ follows that store, so the copy needs
        // no lock.
        if (!resolved_.load(std::memory_order_acquire)) return false;
        out = value_;
        return true;
    }
    void SetResolved(const Object& value) const {
        bool expected = false;
        // Only the first caller gets past this exchange; later ones return without touching
        // value_, whatever they pass in. Such a caller may return before resolved_ is set, so
        // TryGetResolved can still give false for a moment.
        if (!publishing_.compare_exchange_strong(expected, true)) return;
        value_ = value;
        // Has to come after the assignment; set earlier, it would let a reader copy value_ while
        // it is being written.
        resolved_.store(true, std::memory_order_release);
    }

private:
    // Mutable because call sites are shared as const. Read it only after resolved_ was seen as
    // true.
    mutable Object value_;
    // Claims the right to write value_; a separate flag from resolved_, since the claim is made
    // before the value is ready to read.
    mutable std::atomic<bool> publishing_{false};
    mutable std::atomic<bool> resolved_{false};
};

}  // namespace Modules::General::Ioc
