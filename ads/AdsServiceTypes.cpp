#include "ads/AdsServiceTypes.h"

#include "ads/manager/AdvertisingManager.h"
#include "core/system/Type.h"

namespace Modules::Advertising {

void RegisterAdsServiceTypes() { General::TypeRegistry::Shared().Register<AdvertisingManager>(); }

}  // namespace Modules::Advertising
