/*
 * Carries one registration to a container's AddService or RemoveService: a lifetime, an
 * implementation type, the abstraction bindings and at most one of a factory or a ready instance.
 * The untyped form takes the type as a runtime value. The typed form takes it from its template
 * argument and keeps a typed factory or instance beside the untyped one that the
 * IServiceDescriptor getters return.
 */
#pragma once

#include "core/ioc/IServiceDescriptor.h"

#include <memory>
#include <type_traits>

namespace Modules::General::Ioc {

// A typed factory: makes a TImplementation from the resolving service provider.
template <class T>
using TypedServiceFactory = Delegate<std::shared_ptr<T>(IServiceProvider&)>;

// The untyped view of a typed factory (same identity, so equal factories stay equal).
template <class T>
ServiceFactory ToServiceFactory(const TypedServiceFactory<T>& factory) {
    // The lambda runs on each call's result, turning the typed pointer into the Object that
    // untyped callers expect.
    return ServiceFactory::ConvertFrom(factory, [](const std::shared_ptr<T>& made) { return ObjectOf(made); });
}

template <class TImplementation = void>
class ServiceDescriptor;

// A plain registration record (ServiceDescriptor<> untyped; ServiceDescriptor<T> typed).
template <>
class ServiceDescriptor<void> : public IServiceDescriptor {
public:
    // Factory and instance stay empty here, which leaves only the implementation type to say what
    // to construct.
    ServiceDescriptor(ServiceLifetime lifetime, const Type* implementationType, ServiceBindings bindings)
        : lifetime_(lifetime), implementationType_(implementationType), bindings_(std::move(bindings)) {}
    ServiceDescriptor(ServiceLifetime lifetime, const Type* implementationType, ServiceBindings bindings,
                      ServiceFactory factory)
        : lifetime_(lifetime),
          implementationType_(implementationType),
          bindings_(std::move(bindings)),
          factory_(std::move(factory)) {}
    // Singleton under the instance's own type.
    ServiceDescriptor(Object instance, ServiceBindings bindings)
        : lifetime_(ServiceLifetime::Singleton),
          implementationType_(instance.type),
          bindings_(std::move(bindings)),
          instance_(std::move(instance)) {}

    ServiceLifetime Lifetime() const override { return lifetime_; }
    const Type* ImplementationType() const override { return implementationType_; }
    ServiceBindings Bindings() const override { return bindings_; }
    Object ImplementationInstance() const override { return instance_; }
    ServiceFactory ImplementationFactory() const override { return factory_; }

private:
    ServiceLifetime lifetime_;
    // Must stay declared before instance_: members initialize in declaration order, and the
    // instance constructor reads instance.type before moving the instance away.
    const Type* implementationType_;
    ServiceBindings bindings_;
    Object instance_;
    ServiceFactory factory_;
};

template <class TImplementation>
class ServiceDescriptor : public IServiceDescriptor {
public:
    ServiceDescriptor(ServiceLifetime lifetime, ServiceBindings bindings)
        : lifetime_(lifetime), bindings_(std::move(bindings)) {}
    ServiceDescriptor(ServiceLifetime lifetime, ServiceBindings bindings, TypedServiceFactory<TImplementation> factory)
        : lifetime_(lifetime),
          bindings_(std::move(bindings)),
          typedFactory_(std::move(factory)),
          factory_(ToServiceFactory(typedFactory_)) {}
    // Takes no lifetime, since a ready object is registered as a Singleton. The pointer is copied
    // rather than moved because both the typed and the untyped member are built from it.
    ServiceDescriptor(std::shared_ptr<TImplementation> instance, ServiceBindings bindings)
        : lifetime_(ServiceLifetime::Singleton),
          bindings_(std::move(bindings)),
          typedInstance_(instance),
          instance_(ObjectOf(instance)) {}

    ServiceLifetime Lifetime() const override { return lifetime_; }
    // The template argument, even when the held instance is of a derived class; an untyped
    // descriptor built from an instance reports instance.type instead.
    const Type* ImplementationType() const override { return &TypeOf<TImplementation>(); }
    ServiceBindings Bindings() const override { return bindings_; }
    Object ImplementationInstance() const override { return instance_; }
    ServiceFactory ImplementationFactory() const override { return factory_; }

    const std::shared_ptr<TImplementation>& TypedInstance() const { return typedInstance_; }
    const TypedServiceFactory<TImplementation>& TypedFactory() const { return typedFactory_; }

private:
    ServiceLifetime lifetime_;
    ServiceBindings bindings_;
    // Must stay declared before factory_, which is built from this member because the
    // constructor's parameter has already been moved from.
    TypedServiceFactory<TImplementation> typedFactory_;
    ServiceFactory factory_;
    std::shared_ptr<TImplementation> typedInstance_;
    Object instance_;
};

// The vector becomes const as it is shared, so copies of a descriptor can hold the same list
// without one changing it for another.
inline ServiceBindings MakeBindings(std::vector<ServiceBinding> bindings) {
    return std::make_shared<const std::vector<ServiceBinding>>(std::move(bindings));
}

}  // namespace Modules::General::Ioc
