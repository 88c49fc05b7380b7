#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <type_traits>

#include "core/contracts/abtest/IAbTestService.h"
#include "core/contracts/advertising/IAdvertisingManager.h"
#include "core/contracts/advertising/IAdvertisingManagerSettings.h"
#include "core/contracts/analytics/IAnalyticsManager.h"
#include "core/contracts/analytics/IAnalyticsManagerSettings.h"
#include "core/contracts/analytics/IAnalyticsProcessor.h"
#include "core/contracts/analytics/IEventsSamplingService.h"
#include "core/contracts/platform/INotificationManager.h"
#include "core/contracts/platform/IStatisticsManager.h"
#include "core/contracts/platform/ISystemPopupService.h"
#include "core/contracts/privacy/IAtTrackingManager.h"
#include "core/contracts/privacy/IPrivacyManager.h"
#include "core/ioc/EngineObjectFluentDescriptor.h"
#include "core/ioc/IServiceContainer.h"
#include "core/ioc/ServiceFluentDescriptor.h"

namespace Modules::General {

// The static entry point of the service layer: the one global container of the process (made on first
// use, never replaced nor disposed), short registration forms and properties that resolve the most used
// abstractions once. Safe to use from any thread; the container guards its registry.
class Services {
public:
    Services() = delete;

    // The global container.
    static Ioc::IServiceContainer& Container();

    // The service registered for T, or empty when there is none or it is not a T.
    template <class T>
    static std::shared_ptr<T> GetService() {
        return Container().GetService<T>();
    }
    // As GetService, but a missing service raises InvalidOperationException
    // "There is no service of type '{0}'." with T's display name.
    template <class T>
    static std::shared_ptr<T> GetRequiredService() {
        return Container().GetRequiredService<T>();
    }

    // A registration of TService bound to TInterface, not yet applied (set a lifetime and apply it).
    template <class TInterface, class TService>
    static Ioc::ServiceFluentDescriptor<TService> CreateService() {
        static_assert(std::is_base_of_v<TInterface, TService> || std::is_same_v<TInterface, TService>);
        auto descriptor = Ioc::CreateService<TService>(Container());
        descriptor.template BindTo<TInterface>(Ioc::ServiceBindingOptions::None);
        return descriptor;
    }
    // The same, resolving to the given instance.
    template <class TInterface, class TService>
    static Ioc::ServiceFluentDescriptor<TService> CreateService(const std::shared_ptr<TService>& instance) {
        static_assert(std::is_base_of_v<TInterface, TService> || std::is_same_v<TInterface, TService>);
        auto descriptor = Ioc::CreateService<TService>(Container());
        descriptor.SetImplementationInstance(instance);
        descriptor.template BindTo<TInterface>(Ioc::ServiceBindingOptions::None);
        return descriptor;
    }
    // The same for an instance given as TInterface; nothing when it is not a TService.
    template <class TInterface, class TService>
        requires(!std::is_same_v<TInterface, TService>)
    static std::optional<Ioc::ServiceFluentDescriptor<TService>> CreateService(const std::shared_ptr<TInterface>& instance) {
        auto service = std::dynamic_pointer_cast<TService>(instance);
        if (!service) return std::nullopt;
        return CreateService<TInterface, TService>(service);
    }

    // Registers TService bound to TInterface as scoped.
    template <class TInterface, class TService>
    static void CreateServiceScoped() {
        CreateService<TInterface, TService>().AsScoped();
    }
    // Registers TService bound to TInterface as a singleton.
    template <class TInterface, class TService>
    static void CreateServiceSingleton() {
        CreateService<TInterface, TService>().AsSingleton();
    }
    // Registers the instance as the singleton of TInterface.
    template <class TInterface, class TService>
    static void CreateServiceSingleton(const std::shared_ptr<TService>& instance) {
        CreateService<TInterface, TService>(instance).AsSingleton();
    }
    // Registers the instance as the singleton of TInterface when it is a TService; otherwise nothing.
    template <class TInterface, class TService>
        requires(!std::is_same_v<TInterface, TService>)
    static void CreateServiceSingleton(const std::shared_ptr<TInterface>& instance) {
        if (auto descriptor = CreateService<TInterface, TService>(instance)) descriptor->AsSingleton();
    }

    // A registration of the engine object class T (loaded from a resource path), unbound and not applied.
    template <class T>
    static Ioc::EngineObjectFluentDescriptor<T> CreateEngineService() {
        return Ioc::CreateEngineService<T>(Container());
    }
    // A registration of an existing engine object bound to TInterface, handed out as it is; not applied.
    template <class TInterface, class TService>
    static Ioc::EngineObjectFluentDescriptor<TService> CreateEngineService(const std::shared_ptr<TService>& instance) {
        auto descriptor = Ioc::CreateEngineService<TService>(Container());
        descriptor.template BindTo<TInterface>(Ioc::ServiceBindingOptions::None);
        descriptor.SetInstantiateOnDemand(false);
        descriptor.SetImplementationInstance(instance);
        descriptor.SetUseInstance();
        return descriptor;
    }

    // Cached services: each keeps the first non-empty answer of the container for the rest of the process
    // and asks again while it has none (so a read before the start-up queue bound the service gives empty).
    static std::shared_ptr<Abstraction::IAdvertisingManager> AdvertisingManager();
    static std::shared_ptr<Abstraction::IAbTestService> AbTestService();
    static std::shared_ptr<Abstraction::IAdvertisingManagerSettings> AdvertisingManagerSettings();
    static std::shared_ptr<Abstraction::IStatisticsManager> StatisticsManager();
    static std::shared_ptr<Abstraction::IAtTrackingManager> AtTrackingManager();
    static std::shared_ptr<Abstraction::IAnalyticsManager> AnalyticsManager();
    static std::shared_ptr<Abstraction::IAnalyticsProcessor> AnalyticsProcessor();
    static std::shared_ptr<Abstraction::IAnalyticsManagerSettings> AnalyticsManagerSettings();
    static std::shared_ptr<Abstraction::INotificationManager> NotificationManager();
    static std::shared_ptr<Abstraction::IPrivacyManager> PrivacyManager();
    static std::shared_ptr<Abstraction::ISystemPopupService> SystemPopupService();
    static std::shared_ptr<Abstraction::IEventsSamplingService> EventsSamplingService();

    // One cached property: the first non-empty answer for T, kept; safe to read from several threads.
    template <class T>
    class CachedService {
    public:
        std::shared_ptr<T> Get() {
            std::shared_ptr<T> current = value_.load(std::memory_order_acquire);
            if (current) return current;
            std::shared_ptr<T> resolved = Services::GetService<T>();
            if (!resolved) return resolved;
            // Two readers may both resolve; the first stored answer wins.
            if (value_.compare_exchange_strong(current, resolved, std::memory_order_acq_rel)) return resolved;
            return current;
        }

    private:
        std::atomic<std::shared_ptr<T>> value_;
    };
};

}  // namespace Modules::General
