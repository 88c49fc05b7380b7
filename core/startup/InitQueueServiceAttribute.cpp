/*
 * Stores a service's start order, abstraction and dependencies; the short constructor leaves the
 * abstraction null and the dependency list empty.
 */
#include "core/startup/InitQueueServiceAttribute.h"

#include <algorithm>

namespace Modules::General {

InitQueueServiceAttribute::InitQueueServiceAttribute(std::int32_t order) : order_(order) {}

InitQueueServiceAttribute::InitQueueServiceAttribute(std::int32_t order, const Type* bindTo,
                                                     std::vector<const Type*> dependencies)
    : order_(order), bindTo_(bindTo), dependencies_(std::move(dependencies)) {
    // std::remove keeps the remaining dependencies in their declared order.
    dependencies_.erase(std::remove(dependencies_.begin(), dependencies_.end(), nullptr), dependencies_.end());
}

}  // namespace Modules::General
