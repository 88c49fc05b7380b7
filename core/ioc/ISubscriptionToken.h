#pragma once

#include <memory>

#include "core/system/TypeBuilder.h"

namespace Modules::General::Ioc {

// Identifies one subscription of the event bus.
class ISubscriptionToken {
public:
    virtual ~ISubscriptionToken() = default;
};

// A token as the bus hands it out; empty when nothing was subscribed.
using SubscriptionToken = std::shared_ptr<ISubscriptionToken>;

MODULES_INTERFACE(ISubscriptionToken, "Modules.General.Ioc.ISubscriptionToken")

}  // namespace Modules::General::Ioc
