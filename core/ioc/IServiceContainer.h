#pragma once

#include "core/ioc/IServiceDescriptor.h"
#include "core/system/IServiceProvider.h"

#include <memory>

namespace Modules::General::Ioc {

class IServiceScope;

class IServiceScopeFactory {
public:
    virtual ~IServiceScopeFactory() = default;
    virtual std::shared_ptr<IServiceScope> CreateScope() = 0;
};
MODULES_INTERFACE(IServiceScopeFactory, "Modules.General.Ioc.IServiceScopeFactory")

// Registrations and resolution; see ServiceContainer.
class IServiceContainer : public IServiceProvider, public IServiceScopeFactory, public IDisposable {
public:
    using IServiceProvider::GetService;
    virtual int Count() const = 0;
    virtual void AddService(const IServiceDescriptor& descriptor) = 0;
    virtual bool RemoveService(const IServiceDescriptor& descriptor) = 0;
};
MODULES_INTERFACE(IServiceContainer, "Modules.General.Ioc.IServiceContainer",
                  .Bases<IServiceProvider, IServiceScopeFactory, IDisposable>())

// A resolution scope: scoped services live as long as it does.
class IServiceScope : public IServiceProvider, public IDisposable {
public:
    using IServiceProvider::GetService;
    // The container the scope belongs to: registering through it registers in the container.
    virtual IServiceContainer& ServiceContainer() = 0;
};
MODULES_INTERFACE(IServiceScope, "Modules.General.Ioc.IServiceScope", .Bases<IServiceProvider, IDisposable>())

}  // namespace Modules::General::Ioc
