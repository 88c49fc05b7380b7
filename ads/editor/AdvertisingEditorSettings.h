#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/editor/AdModuleSettings.h"
#include "ads/editor/CustomBannerSettings.h"
#include "core/contracts/advertising/AdModule.h"
#include "core/helpers/ScriptableSingleton.h"

namespace Modules::Advertising {

// The settings asset of the test ad network (assets/Settings/AdvertisingEditorSettings.json): which
// kinds it fakes, its banner, its full-screen timing and the load delays and close keys of each kind.
class AdvertisingEditorSettings : public General::ScriptableSingleton<AdvertisingEditorSettings> {
public:
    AdvertisingEditorSettings() = default;
    AdvertisingEditorSettings(const AdvertisingEditorSettings& other);
    AdvertisingEditorSettings& operator=(const AdvertisingEditorSettings& other);

    const CustomBannerSettings& EditorBannerSettings() const { return customBannerSettings; }
    const VideoSettings& EditorVideoSettings() const { return videoSettings; }
    const InterstitialSettings& EditorInterstitialModuleSettings() const { return interstitialModuleSettings; }
    const RewardedVideoSettings& EditorRewardedVideoModuleSettings() const { return rewardedVideoModuleSettings; }

    // The module settings by field name (banner, interstitial, rewarded video), made on first use.
    const std::map<std::string, const AdModuleSettings*>& Modules() const;
    // The kinds of the module settings whose kind is set in supportedModules, in declaration order.
    std::vector<General::Abstraction::AdModule> SupportedModules() const;

    General::Abstraction::AdModule supportedModules = General::Abstraction::AdModule::RewardedVideo |
                                                      General::Abstraction::AdModule::Interstitial |
                                                      General::Abstraction::AdModule::Banner;
    CustomBannerSettings customBannerSettings;
    VideoSettings videoSettings;
    InterstitialSettings interstitialModuleSettings;
    RewardedVideoSettings rewardedVideoModuleSettings;
    // Whether the test network runs in desktop runs (off in a new asset, so a release setting keeps it off).
    bool enabledOnDesktop = false;

    MODULES_FIELDS(AdvertisingEditorSettings, supportedModules, customBannerSettings, videoSettings,
                   interstitialModuleSettings, rewardedVideoModuleSettings, enabledOnDesktop)

private:
    // Pointers into this object: never copied, made again on the copy's first use.
    mutable std::optional<std::map<std::string, const AdModuleSettings*>> modules_;
};

MODULES_TYPE(AdvertisingEditorSettings, "Modules.Advertising.AdvertisingEditorSettings")

}  // namespace Modules::Advertising
