/*
 * Resolves the adapter list and SDK key in effect from the settings and their overrides.
 */
#include "ads/max/QbMaxSettings.h"

#include <algorithm>
#include <cstdlib>

namespace Modules::Max {

const std::vector<std::string>& QbMaxSettings::DefaultAdapters() {
    static const std::vector<std::string> adapters = {
        "ByteDanceAdapter", "FacebookAdapter",  "FyberAdapter",          "GoogleAdapter", "IronSourceAdapter",
        "MintegralAdapter", "LoomAdsAdapter",  "VungleAdapter",         "AdColonyAdapter",
        "GoogleAdManagerAdapter", "HyprMXAdapter", "InMobiAdapter", "OguryPresageAdapter",
    };
    return adapters;
}

const std::vector<std::string>& QbMaxSettings::EnabledAdapters() const {
    // The override replaces the default list instead of adding to it, so an empty override in use
    // enables no adapter.
    return IsNonDefaultAdaptersInUse ? AdaptersOverride : DefaultAdapters();
}

bool QbMaxSettings::IsAdapterEnabled(const std::string& adapterName) {
    if (!DoesInstanceExist()) return false;
    const auto& adapters = Instance().EnabledAdapters();
    // The name must match an entry exactly, including case.
    return std::find(adapters.begin(), adapters.end(), adapterName) != adapters.end();
}

std::string QbMaxSettings::EffectiveSdkKey() const {
    // A variable that is set but empty counts as unset.
    if (const char* fromEnvironment = std::getenv(kSdkKeyVariable); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return SdkKey;
}

}  // namespace Modules::Max
