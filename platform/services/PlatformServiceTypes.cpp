#include "platform/services/PlatformServiceTypes.h"

#include "platform/services/AndroidAutoRotationLockService.h"
#include "platform/services/SystemPopupService.h"
#include "platform/utilities/AdvertisingIdentifierService.h"

namespace Modules::General {

void RegisterPlatformServiceTypes() {
    auto& registry = TypeRegistry::Shared();
    registry.Register<SystemPopupService>();
    registry.Register<AndroidAutoRotationLockService>();
    registry.Register<Utilities::AdvertisingIdentifierService>();
}

}  // namespace Modules::General
