#pragma once

#include "core/ioc/ISubscribersCollection.h"

namespace Modules::General::Ioc {

// Subscriptions made through a scope are removed together when the scope is disposed.
class IEventAggregatorScope : public virtual ISubscribersCollection {
public:
    virtual void Dispose() = 0;
};

MODULES_INTERFACE(IEventAggregatorScope, "Modules.General.Ioc.IEventAggregatorScope", .Bases<ISubscribersCollection>())

}  // namespace Modules::General::Ioc
