#pragma once

#include <cstdint>
#include <vector>

#include "core/system/Type.h"

namespace Modules::General {

// The start-up declaration of a queued service class: its start position (lower starts earlier), the
// abstraction the started object is registered under (none: never registered) and the abstractions it
// declares it needs (informative only; the order alone places a service after what it needs).
// Attached to the class's type record: MODULES_TYPE(Foo, "Ns.Foo", .Attribute(InitQueueServiceAttribute(...))).
class InitQueueServiceAttribute {
public:
    explicit InitQueueServiceAttribute(std::int32_t order);
    // Empty entries of `dependencies` are dropped.
    InitQueueServiceAttribute(std::int32_t order, const Type* bindTo, std::vector<const Type*> dependencies);

    // The declaration of a service bound to TBindTo that depends on TDependencies.
    template <class TBindTo, class... TDependencies>
    static InitQueueServiceAttribute Of(std::int32_t order) {
        return InitQueueServiceAttribute(order, &TypeOf<TBindTo>(), {&TypeOf<TDependencies>()...});
    }

    std::int32_t Order() const { return order_; }
    // May be null.
    const Type* BindTo() const { return bindTo_; }
    const std::vector<const Type*>& Dependencies() const { return dependencies_; }

private:
    std::int32_t order_;
    const Type* bindTo_ = nullptr;
    std::vector<const Type*> dependencies_;
};

}  // namespace Modules::General
