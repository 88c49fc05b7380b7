#pragma once

#include "core/system/Type.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Modules::General::Ioc {

enum class ServiceLifetime : std::int32_t { Singleton = 0, Scoped = 1, Transient = 2 };

enum class ServiceBindingOptions : std::int32_t { None = 0, Default = 0, Exclusive = 1 };

constexpr ServiceBindingOptions operator|(ServiceBindingOptions a, ServiceBindingOptions b) {
    return static_cast<ServiceBindingOptions>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(ServiceBindingOptions value, ServiceBindingOptions flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) == static_cast<std::int32_t>(flag);
}

enum class ServiceContainerMode : std::int32_t { RuntimeMultiThread = 0 };

// The abstraction type a registration answers to, and whether it reserves it for itself.
struct ServiceBinding {
    const Modules::General::Type* Type = nullptr;
    ServiceBindingOptions Options = ServiceBindingOptions::None;

    friend bool operator==(const ServiceBinding& a, const ServiceBinding& b) {
        return a.Type == b.Type && a.Options == b.Options;
    }
};

// The bindings of one registration; shared, never changed once handed to the container.
using ServiceBindings = std::shared_ptr<const std::vector<ServiceBinding>>;

}  // namespace Modules::General::Ioc
