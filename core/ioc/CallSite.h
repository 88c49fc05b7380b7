#pragma once

#include "core/ioc/IServiceDescriptor.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Modules::General::Ioc {

class ServiceProviderEngineScope;
class ICallSiteVisitor;

enum class CallSiteKind : std::int32_t {
    Transient = 0, Scope = 1, Singleton = 2, Activator = 3, Constructor = 4, Constant = 5, Factory = 6
};

// How one registration produces its instance; immutable once built and shared by every resolution.
class ICallSite {
public:
    virtual ~ICallSite() = default;
    virtual CallSiteKind Kind() const = 0;
    virtual Object Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const = 0;
};

class ConstantCallSite;
class FactoryCallSite;
class ActivatorCallSite;
class ConstructorCallSite;
class TransientCallSite;
class ScopedCallSite;
class SingletonCallSite;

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
    explicit ConstantCallSite(Object instance) : implementationInstance(std::move(instance)) {}
    CallSiteKind Kind() const override { return CallSiteKind::Constant; }
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitConstantCallSite(*this, s);
    }
    const Object implementationInstance;
};

class FactoryCallSite final : public ICallSite {
public:
    explicit FactoryCallSite(ServiceFactory factory) : implementationFactory(std::move(factory)) {}
    CallSiteKind Kind() const override { return CallSiteKind::Factory; }
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitFactoryCallSite(*this, s);
    }
    const ServiceFactory implementationFactory;
};

class ActivatorCallSite final : public ICallSite {
public:
    explicit ActivatorCallSite(const Type& type) : implementationType(&type) {}
    CallSiteKind Kind() const override { return CallSiteKind::Activator; }
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitActivatorCallSite(*this, s);
    }
    const Type* const implementationType;
};

class ConstructorCallSite final : public ICallSite {
public:
    ConstructorCallSite(const ConstructorInfo& constructor, std::vector<const Type*> types)
        : constructorInfo(&constructor), serviceTypes(std::move(types)) {}
    CallSiteKind Kind() const override { return CallSiteKind::Constructor; }
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitConstructorCallSite(*this, s);
    }
    const ConstructorInfo* const constructorInfo;
    const std::vector<const Type*> serviceTypes;
};

class TransientCallSite final : public ICallSite {
public:
    explicit TransientCallSite(std::shared_ptr<const ICallSite> inner) : CallSite(std::move(inner)) {}
    CallSiteKind Kind() const override { return CallSiteKind::Transient; }
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitTransientCallSite(*this, s);
    }
    const std::shared_ptr<const ICallSite> CallSite;
};

class ScopedCallSite : public ICallSite {
public:
    ScopedCallSite(std::shared_ptr<const ICallSite> inner, const Type* cacheKey)
        : CallSite(std::move(inner)), CacheKey(cacheKey) {}
    CallSiteKind Kind() const override { return CallSiteKind::Scope; }
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitScopedCallSite(*this, s);
    }
    const std::shared_ptr<const ICallSite> CallSite;
    const Type* const CacheKey;
};

class SingletonCallSite final : public ScopedCallSite {
public:
    using ScopedCallSite::ScopedCallSite;
    CallSiteKind Kind() const override { return CallSiteKind::Singleton; }
    Object Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitSingletonCallSite(*this, s);
    }

    // The instance once the root scope cached it (its cache entry never changes while the container
    // lives), so later requests skip the root scope's lock.
    bool TryGetResolved(Object& out) const {
        if (!resolved_.load(std::memory_order_acquire)) return false;
        out = value_;
        return true;
    }
    void SetResolved(const Object& value) const {
        bool expected = false;
        if (!publishing_.compare_exchange_strong(expected, true)) return;
        value_ = value;
        resolved_.store(true, std::memory_order_release);
    }

private:
    mutable Object value_;
    mutable std::atomic<bool> publishing_{false};
    mutable std::atomic<bool> resolved_{false};
};

}  // namespace Modules::General::Ioc
