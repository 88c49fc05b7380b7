#pragma once

#include "core/ioc/IServiceContainer.h"
#include "core/ioc/ServiceDescriptor.h"

#include <memory>
#include <vector>

namespace Modules::General::Ioc {

// The common part of the fluent descriptors: where Apply registers, the bindings in BindTo order
// (duplicates kept), lifetime (Singleton at first), implementation type, instance and factory.
class FluentDescriptorBase : public IServiceDescriptor {
public:
    explicit FluentDescriptorBase(IServiceContainer& container) : container(container) {}

    ServiceLifetime Lifetime() const override { return lifetime_; }
    const Type* ImplementationType() const override { return implementationType_; }
    // A new array copy at each read.
    ServiceBindings Bindings() const override { return MakeBindings(abstractions); }
    Object ImplementationInstance() const override { return implementationInstance_; }
    ServiceFactory ImplementationFactory() const override { return implementationFactory_; }

    // Fills defaults before registration.
    virtual void Build() = 0;
    // Build, then the container's AddService with this descriptor.
    virtual void Apply() {
        Build();
        container.AddService(*this);
    }

protected:
    IServiceContainer& container;
    std::vector<ServiceBinding> abstractions;
    ServiceLifetime lifetime_ = ServiceLifetime::Singleton;
    const Type* implementationType_ = nullptr;
    Object implementationInstance_;
    ServiceFactory implementationFactory_;
};

// The chainable general operations; each returns the descriptor it was called on.
template <class Derived>
class FluentGeneral : public FluentDescriptorBase {
public:
    using FluentDescriptorBase::FluentDescriptorBase;

    Derived& SetLifetime(ServiceLifetime lifetime) {
        lifetime_ = lifetime;
        return Self();
    }
    Derived& BindTo(const Type& abstraction, ServiceBindingOptions options = ServiceBindingOptions::None) {
        abstractions.push_back(ServiceBinding{&abstraction, options});
        return Self();
    }
    template <class TAbstraction>
    Derived& BindTo(ServiceBindingOptions options = ServiceBindingOptions::None) {
        return BindTo(TypeOf<TAbstraction>(), options);
    }
    // SetLifetime then Apply.
    void AsTransient() { SetLifetime(ServiceLifetime::Transient).Apply(); }
    void AsScoped() { SetLifetime(ServiceLifetime::Scoped).Apply(); }
    void AsSingleton() { SetLifetime(ServiceLifetime::Singleton).Apply(); }

protected:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

template <class T = void>
class ServiceFluentDescriptor;

// Untyped: any implementation type, instance or factory. Without a type, an instance's own class.
template <>
class ServiceFluentDescriptor<void> final : public FluentGeneral<ServiceFluentDescriptor<void>> {
public:
    using FluentGeneral::FluentGeneral;

    ServiceFluentDescriptor& SetImplementationType(const Type* type) {
        implementationType_ = type;
        return *this;
    }
    template <class TImplementation>
    ServiceFluentDescriptor& SetImplementationType() {
        return SetImplementationType(&TypeOf<TImplementation>());
    }
    ServiceFluentDescriptor& SetImplementationInstance(Object instance) {
        implementationInstance_ = std::move(instance);
        return *this;
    }
    template <class U>
    ServiceFluentDescriptor& SetImplementationInstance(const std::shared_ptr<U>& instance) {
        return SetImplementationInstance(ObjectOf(instance));
    }
    ServiceFluentDescriptor& SetImplementationFactory(ServiceFactory factory) {
        implementationFactory_ = std::move(factory);
        return *this;
    }
    void Build() override {
        if (!implementationType_ && implementationInstance_) implementationType_ = implementationInstance_.type;
    }
};

// Typed: instance and factory of T; the implementation type is T unless set.
template <class T>
class ServiceFluentDescriptor final : public FluentGeneral<ServiceFluentDescriptor<T>> {
public:
    using FluentGeneral<ServiceFluentDescriptor<T>>::FluentGeneral;

    ServiceFluentDescriptor& SetImplementationInstance(const std::shared_ptr<T>& instance) {
        this->implementationInstance_ = ObjectOf(instance);
        return *this;
    }
    ServiceFluentDescriptor& SetImplementationFactory(const TypedServiceFactory<T>& factory) {
        this->implementationFactory_ = ToServiceFactory(factory);
        return *this;
    }
    void Build() override {
        if (!this->implementationType_) this->implementationType_ = &TypeOf<T>();
    }
};

// New descriptors on a container, not yet applied.
inline ServiceFluentDescriptor<> CreateService(IServiceContainer& container) { return ServiceFluentDescriptor<>(container); }
inline ServiceFluentDescriptor<> CreateService(IServiceContainer& container, const Type& implementationType) {
    ServiceFluentDescriptor<> d(container);
    d.SetImplementationType(&implementationType);
    return d;
}
inline ServiceFluentDescriptor<> CreateService(IServiceContainer& container, Object instance) {
    ServiceFluentDescriptor<> d(container);
    d.SetImplementationInstance(std::move(instance));
    return d;
}
template <class T>
ServiceFluentDescriptor<T> CreateService(IServiceContainer& container) {
    return ServiceFluentDescriptor<T>(container);
}
template <class T>
ServiceFluentDescriptor<T> CreateService(IServiceContainer& container, const std::shared_ptr<T>& instance) {
    ServiceFluentDescriptor<T> d(container);
    d.SetImplementationInstance(instance);
    return d;
}

// The lifetime operations as free functions on any fluent descriptor.
template <class D>
void AsTransient(D&& descriptor) {
    descriptor.AsTransient();
}
template <class D>
void AsScoped(D&& descriptor) {
    descriptor.AsScoped();
}
template <class D>
void AsSingleton(D&& descriptor) {
    descriptor.AsSingleton();
}

}  // namespace Modules::General::Ioc
