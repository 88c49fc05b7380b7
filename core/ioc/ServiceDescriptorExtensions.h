/*
 * Registers and looks up services through free functions that take interfaces, so they are not
 * tied to ServiceContainer. Each Add function packs the implementation type, a lifetime and a
 * single abstraction binding into a temporary ServiceDescriptor and hands it to AddService. The
 * lookups forward to the given IServiceProvider, choosing the service by template argument or by
 * runtime Type.
 */
#pragma once

#include "core/ioc/IServiceContainer.h"
#include "core/ioc/ServiceDescriptor.h"

#include <type_traits>

namespace Modules::General::Ioc {

// Registrations of TImplementation bound to TAbstraction with the given options.
namespace detail {
// Ties the registration to one abstraction: for Foo, IFoo and None the list holds the single entry
// {IFoo, None}. Answering to several abstractions takes a descriptor built with a longer list.
template <class TImplementation, class TAbstraction>
ServiceBindings SingleBinding(ServiceBindingOptions options) {
    // is_base_of already accepts a class as its own base; is_same adds the case of two identical
    // non-class types.
    static_assert(std::is_base_of_v<TAbstraction, TImplementation> || std::is_same_v<TAbstraction, TImplementation>,
                  "TImplementation must derive from or implement TAbstraction");
    return MakeBindings({ServiceBinding{&TypeOf<TAbstraction>(), options}});
}
}  // namespace detail

// The implementation comes first, the reverse of ServiceContainer's short forms:
// AddTransientService<Foo, IFoo> registers what AddTransient<IFoo, Foo> does. With Foo derived
// from IFoo, swapping them fails the static_assert in SingleBinding.
template <class TImplementation, class TAbstraction>
void AddTransientService(IServiceContainer& container, ServiceBindingOptions options = ServiceBindingOptions::None) {
    container.AddService(ServiceDescriptor<TImplementation>(
        ServiceLifetime::Transient, detail::SingleBinding<TImplementation, TAbstraction>(options)));
}
template <class TImplementation, class TAbstraction>
void AddTransientService(IServiceContainer& container, TypedServiceFactory<TImplementation> factory,
                         ServiceBindingOptions options = ServiceBindingOptions::None) {
    container.AddService(ServiceDescriptor<TImplementation>(
        ServiceLifetime::Transient, detail::SingleBinding<TImplementation, TAbstraction>(options), std::move(factory)));
}
template <class TImplementation, class TAbstraction>
void AddScopedService(IServiceContainer& container, ServiceBindingOptions options = ServiceBindingOptions::None) {
    container.AddService(ServiceDescriptor<TImplementation>(
        ServiceLifetime::Scoped, detail::SingleBinding<TImplementation, TAbstraction>(options)));
}
// The factory is handed the resolving provider, so dependencies it requests there come from the
// same scope as the service.
template <class TImplementation, class TAbstraction>
void AddScopedService(IServiceContainer& container, TypedServiceFactory<TImplementation> factory,
                      ServiceBindingOptions options = ServiceBindingOptions::None) {
    container.AddService(ServiceDescriptor<TImplementation>(
        ServiceLifetime::Scoped, detail::SingleBinding<TImplementation, TAbstraction>(options), std::move(factory)));
}
template <class TImplementation, class TAbstraction>
void AddSingletonService(IServiceContainer& container, ServiceBindingOptions options = ServiceBindingOptions::None) {
    container.AddService(ServiceDescriptor<TImplementation>(
        ServiceLifetime::Singleton, detail::SingleBinding<TImplementation, TAbstraction>(options)));
}
// The descriptor's instance constructor sets the Singleton lifetime. TImplementation is the
// pointer's static type, so an object of a derived class is still registered under
// TImplementation.
template <class TImplementation, class TAbstraction>
void AddSingletonService(IServiceContainer& container, std::shared_ptr<TImplementation> instance,
                         ServiceBindingOptions options = ServiceBindingOptions::None) {
    container.AddService(ServiceDescriptor<TImplementation>(
        std::move(instance), detail::SingleBinding<TImplementation, TAbstraction>(options)));
}
template <class TImplementation, class TAbstraction>
void AddSingletonService(IServiceContainer& container, TypedServiceFactory<TImplementation> factory,
                         ServiceBindingOptions options = ServiceBindingOptions::None) {
    container.AddService(ServiceDescriptor<TImplementation>(
        ServiceLifetime::Singleton, detail::SingleBinding<TImplementation, TAbstraction>(options), std::move(factory)));
}

// Typed lookups on any service provider (a container or a scope).
template <class T>
std::shared_ptr<T> GetService(IServiceProvider& provider) {
    return provider.GetService<T>();
}
Object GetRequiredService(IServiceProvider& provider, const Type& type);
template <class T>
std::shared_ptr<T> GetRequiredService(IServiceProvider& provider) {
    return provider.GetRequiredService<T>();
}
// The answer for a read-only list of the element type, as it comes (empty when there is no registration).
Object GetServices(IServiceProvider& provider, const Type& elementType);
Object GetRequiredServices(IServiceProvider& provider, const Type& elementType);
// Returns an optional, so callers must check it before using the list; GetRequiredServices returns
// the vector itself.
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> GetServices(IServiceProvider& provider) {
    return provider.GetServices<T>();
}
template <class T>
std::vector<std::shared_ptr<T>> GetRequiredServices(IServiceProvider& provider) {
    return provider.GetRequiredServices<T>();
}

}  // namespace Modules::General::Ioc
