#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads/max/IMaxSdk.h"
#include "core/helpers/ScriptableSingleton.h"
#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Max {

// The settings asset of the mediation network (assets/Settings/QbMaxSettings.json): SDK key, the ad
// units per kind, the banner's place, width and extras, the adapters and the consent receivers. The
// repository's asset holds dummy keys; a real SDK key comes from the environment variable named by
// kSdkKeyVariable (never from the repository, never logged).
class QbMaxSettings : public General::ScriptableSingleton<QbMaxSettings> {
public:
    static constexpr const char* kSdkKeyVariable = "TAVOLIN_MAX_SDK_KEY";

    QbMaxSettings() = default;

    std::string SdkKey;
    std::string AmazonAppId;
    bool IsBannerEnabled = true;
    std::string BannerId;
    std::string AmazonBannerSlotId;
    bool IsInterstitialEnabled = true;
    std::string InterstitialId;
    std::string AmazonInterstitialSlotId;
    bool IsRewardedEnabled = true;
    std::string RewardedId;
    std::string AmazonRewardedSlotId;
    MaxBannerPosition BannerPosition = MaxBannerPosition::BottomCenter;
    int PhoneBannerWidth = 320;
    int TabletBannerWidth = 728;
    bool EnableAdaptiveBanners = false;
    bool ForceBanners = false;
    bool ShouldStopAutoRefreshOnAdExpand = true;
    bool IsLduModeEnabled = true;
    bool IsNonDefaultAdaptersInUse = false;
    std::vector<std::string> AdaptersOverride;
    std::vector<std::string> ConsentApiClasses;

    // The thirteen adapters used unless an override is in use.
    static const std::vector<std::string>& DefaultAdapters();
    const std::vector<std::string>& EnabledAdapters() const;
    // False without the asset, else whether the adapter is enabled.
    static bool IsAdapterEnabled(const std::string& adapterName);
    // The key the SDK is given: the environment's when set, else the asset's.
    std::string EffectiveSdkKey() const;

    MODULES_FIELDS(QbMaxSettings, SdkKey, AmazonAppId, IsBannerEnabled, BannerId, AmazonBannerSlotId,
                   IsInterstitialEnabled, InterstitialId, AmazonInterstitialSlotId, IsRewardedEnabled, RewardedId,
                   AmazonRewardedSlotId, BannerPosition, PhoneBannerWidth, TabletBannerWidth, EnableAdaptiveBanners,
                   ForceBanners, ShouldStopAutoRefreshOnAdExpand, IsLduModeEnabled, IsNonDefaultAdaptersInUse,
                   AdaptersOverride, ConsentApiClasses)
};

MODULES_TYPE(QbMaxSettings, "Modules.Max.QbMaxSettings")

}  // namespace Modules::Max
