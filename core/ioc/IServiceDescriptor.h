#pragma once

#include "core/ioc/ServiceBinding.h"
#include "core/system/Delegate.h"
#include "core/system/IServiceProvider.h"

namespace Modules::General::Ioc {

// Makes an instance from a service provider (the resolving scope); compared as a delegate.
using ServiceFactory = Delegate<Object(IServiceProvider&)>;

// The input of registration and removal.
class IServiceDescriptor {
public:
    virtual ~IServiceDescriptor() = default;
    virtual ServiceLifetime Lifetime() const = 0;
    virtual const Type* ImplementationType() const = 0;
    virtual ServiceBindings Bindings() const = 0;
    virtual Object ImplementationInstance() const = 0;
    virtual ServiceFactory ImplementationFactory() const = 0;
};

}  // namespace Modules::General::Ioc
