#pragma once

#include "core/system/Object.h"
#include "core/system/TypeBuilder.h"

#include <memory>
#include <optional>
#include <vector>

namespace Modules::General {

namespace detail {
// Raises InvalidOperationException "There is no service of type '{0}'." with the type's display name.
[[noreturn]] void ThrowMissingService(const Type& type);
}  // namespace detail

// The disposable contract.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};
MODULES_INTERFACE(IDisposable, "System.IDisposable")

// The service-provider contract: an object for a type, or empty when nothing answers to it.
// Implementations bring the typed forms into scope with `using IServiceProvider::GetService;`.
class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;
    virtual Object GetService(const Type& serviceType) = 0;
    // The same answer as GetService, possibly already seen as `serviceType` rather than as its own
    // class: for callers that take it as that type anyway (the typed GetService<T> does).
    virtual Object GetServiceAs(const Type& serviceType) { return GetService(serviceType); }

    // The answer for T when it is a T; null when nothing answers or the answer is not a T.
    template <class T>
    std::shared_ptr<T> GetService() {
        return std::move(GetServiceAs(TypeOf<T>())).template As<T>();
    }
    // As GetService<T>, but null raises "There is no service of type '{0}'.".
    template <class T>
    std::shared_ptr<T> GetRequiredService() {
        auto service = GetService<T>();
        if (!service) detail::ThrowMissingService(TypeOf<T>());
        return service;
    }
    // Every registration of T, oldest first; nothing (not an empty list) when there is none.
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> GetServices() {
        Object answer = GetService(TypeOf<IReadOnlyList<T>>());
        if (!answer || !answer.type->IsArray()) return std::nullopt;
        return ObjectListAs<T>(answer);
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetRequiredServices() {
        auto services = GetServices<T>();
        if (!services) detail::ThrowMissingService(TypeOf<T>());
        return std::move(*services);
    }
};
MODULES_INTERFACE(IServiceProvider, "System.IServiceProvider")

}  // namespace Modules::General
