/*
 * Adds four service classes to the shared type registry, one Register call each; the registry is
 * fetched once and no call depends on the result of another.
 */
#include "core/startup/StartupTypes.h"

#include "core/runtime/Scheduler.h"
#include "core/startup/RemoteAvailabilityService.h"
#include "core/state/DataStateService.h"
#include "core/state/StatisticsManager.h"

namespace Modules::General {

void RegisterStartupServiceTypes() {
    auto& registry = TypeRegistry::Shared();
    registry.Register<DataStateService>();
    registry.Register<Scheduler>();
    registry.Register<StatisticsManager>();
    registry.Register<RemoteAvailabilityService>();
}

}  // namespace Modules::General
