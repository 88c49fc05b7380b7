/*
 * Fills the shared type registry with five concrete service classes in one call. Register is a
 * template on the class itself, so the full headers are included here; a further service needs its
 * own include and its own line.
 */
#include "platform/services/PlatformServiceTypes.h"

#include "platform/inappupdate/InAppUpdateChecker.h"
#include "platform/services/AndroidAutoRotationLockService.h"
#include "platform/services/SystemPopupService.h"
#include "platform/utilities/AdvertisingIdentifierService.h"
#include "platform/utilities/GeoService.h"

namespace Modules::General {

void RegisterPlatformServiceTypes() {
    auto& registry = TypeRegistry::Shared();
    registry.Register<SystemPopupService>();
    registry.Register<AndroidAutoRotationLockService>();
    registry.Register<Utilities::AdvertisingIdentifierService>();
    registry.Register<Modules::Utilities::GeoService>();
    registry.Register<InAppUpdate::InAppUpdateChecker>();
}

}  // namespace Modules::General
