/*
 * Enters the advertising manager and the two privacy classes into the shared type registry, which
 * has to happen before the start-up queue asks for them by name.
 */
#include "ads/AdsServiceTypes.h"

#include "ads/manager/AdvertisingManager.h"
#include "ads/privacy/AtTrackingManager.h"
#include "ads/privacy/MaxPrivacyService.h"
#include "core/system/Type.h"

namespace Modules::Advertising {

void RegisterAdsServiceTypes() {
    auto& registry = General::TypeRegistry::Shared();
    registry.Register<AdvertisingManager>();
    registry.Register<Max::MaxPrivacyService>();
    registry.Register<Privacy::AtTrackingManager>();
}

}  // namespace Modules::Advertising
