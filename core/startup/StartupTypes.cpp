#include "core/startup/StartupTypes.h"

#include "core/runtime/Scheduler.h"
#include "core/startup/RemoteAvailabilityService.h"

namespace Modules::General {

void RegisterStartupServiceTypes() {
    auto& registry = TypeRegistry::Shared();
    registry.Register<Scheduler>();
    registry.Register<RemoteAvailabilityService>();
}

}  // namespace Modules::General
