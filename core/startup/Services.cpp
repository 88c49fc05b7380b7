/*
 * Holds the process-wide service container and answers the named accessors from it. Each accessor
 * goes through Cached, which keeps one cache per interface and asks the container only while that
 * cache is empty. Once a service has been cached, the accessor no longer consults the container.
 */
#include "core/startup/Services.h"

#include "core/ioc/ServiceContainer.h"

namespace Modules::General {
namespace {

Ioc::ServiceContainer& GlobalContainer() {
    // Lives for the whole process and is never disposed: services may be reached during shut-down.
    static Ioc::ServiceContainer* const container = new Ioc::ServiceContainer();
    return *container;
}

template <class T>
std::shared_ptr<T> Cached() {
    // The static belongs to the template instance, so each interface T has its own cache, shared
    // by all callers. If the first read finds nothing and the second finds service A, A is stored;
    // a service registered for T after that is not seen through this accessor.
    static Services::CachedService<T> cache;
    return cache.Get();
}

}  // namespace

Ioc::IServiceContainer& Services::Container() { return GlobalContainer(); }

std::shared_ptr<Abstraction::IAdvertisingManager> Services::AdvertisingManager() {
    return Cached<Abstraction::IAdvertisingManager>();
}
std::shared_ptr<Abstraction::IAbTestService> Services::AbTestService() { return Cached<Abstraction::IAbTestService>(); }
std::shared_ptr<Abstraction::IAdvertisingManagerSettings> Services::AdvertisingManagerSettings() {
    return Cached<Abstraction::IAdvertisingManagerSettings>();
}
std::shared_ptr<Abstraction::IStatisticsManager> Services::StatisticsManager() {
    return Cached<Abstraction::IStatisticsManager>();
}
std::shared_ptr<Abstraction::IAtTrackingManager> Services::AtTrackingManager() {
    return Cached<Abstraction::IAtTrackingManager>();
}
std::shared_ptr<Abstraction::IAnalyticsManager> Services::AnalyticsManager() {
    return Cached<Abstraction::IAnalyticsManager>();
}
std::shared_ptr<Abstraction::IAnalyticsProcessor> Services::AnalyticsProcessor() {
    return Cached<Abstraction::IAnalyticsProcessor>();
}
std::shared_ptr<Abstraction::IAnalyticsManagerSettings> Services::AnalyticsManagerSettings() {
    return Cached<Abstraction::IAnalyticsManagerSettings>();
}
std::shared_ptr<Abstraction::INotificationManager> Services::NotificationManager() {
    return Cached<Abstraction::INotificationManager>();
}
// ServicesInitializer::Initialize takes an empty answer here as user consent, so whether this
// service is bound by then changes what the back-ends are told.
std::shared_ptr<Abstraction::IPrivacyManager> Services::PrivacyManager() { return Cached<Abstraction::IPrivacyManager>(); }
// RemoteAvailabilityService still reports its failure when this is empty, only without the popup.
std::shared_ptr<Abstraction::ISystemPopupService> Services::SystemPopupService() {
    return Cached<Abstraction::ISystemPopupService>();
}
std::shared_ptr<Abstraction::IEventsSamplingService> Services::EventsSamplingService() {
    return Cached<Abstraction::IEventsSamplingService>();
}

}  // namespace Modules::General
