#pragma once

#include "core/ioc/IServiceContainer.h"
#include "core/ioc/ServiceContainerOptions.h"
#include "core/ioc/ServiceDescriptorExtensions.h"
#include "core/ioc/ServiceFluentDescriptor.h"

#include <memory>

namespace Modules::General::Ioc {

class ServiceProviderEngine;

// The dependency-injection container: registrations keyed by implementation type, bound to abstraction
// types, resolved with one of three lifetimes; usable from any thread.
//   ServiceContainer container;
//   container.AddSingleton<IFoo, Foo>();            // Foo's constructors come from its type record
//   std::shared_ptr<IFoo> foo = container.GetService<IFoo>();
class ServiceContainer final : public IServiceContainer {
public:
    using IServiceProvider::GetService;

    // Null options: ServiceContainerOptions::Default(). A mode other than RuntimeMultiThread raises
    // NotSupportedException "Mode".
    explicit ServiceContainer(std::shared_ptr<ServiceContainerOptions> options = nullptr);
    ~ServiceContainer() override;
    ServiceContainer(const ServiceContainer&) = delete;
    ServiceContainer& operator=(const ServiceContainer&) = delete;

    int Count() const override;
    void AddService(const IServiceDescriptor& descriptor) override;
    bool RemoveService(const IServiceDescriptor& descriptor) override;
    Object GetService(const Type& serviceType) override;
    Object GetServiceAs(const Type& serviceType) override;
    std::shared_ptr<IServiceScope> CreateScope() override;
    void Dispose() override;

    ServiceProviderEngine& Engine() const { return *engine; }

    // Short forms: TImplementation bound (None) to TAbstraction.
    template <class TAbstraction, class TImplementation = TAbstraction>
    void AddSingleton() {
        AddSingletonService<TImplementation, TAbstraction>(*this);
    }
    template <class TAbstraction, class TImplementation>
    void AddSingleton(std::shared_ptr<TImplementation> instance) {
        AddSingletonService<TImplementation, TAbstraction>(*this, std::move(instance));
    }
    template <class TAbstraction, class TImplementation = TAbstraction>
    void AddScoped() {
        AddScopedService<TImplementation, TAbstraction>(*this);
    }
    template <class TAbstraction, class TImplementation = TAbstraction>
    void AddTransient() {
        AddTransientService<TImplementation, TAbstraction>(*this);
    }

private:
    const std::shared_ptr<ServiceProviderEngine> engine;
};

MODULES_TYPE(ServiceContainer, "Modules.General.Ioc.ServiceContainer", .Bases<IServiceContainer>())

}  // namespace Modules::General::Ioc
