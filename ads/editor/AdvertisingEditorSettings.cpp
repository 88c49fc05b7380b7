/*
 * Copies the settings and offers their module settings in two forms: a map by field name, built
 * when first asked for, and a list of the kinds whose flag is set in supportedModules. The map
 * holds pointers to this object's own members, so neither copy operation carries it over.
 */
#include "ads/editor/AdvertisingEditorSettings.h"

#include <array>
#include <utility>

namespace Modules::Advertising {

// The base is default-constructed instead of copied, and modules_ starts empty because the
// pointers in other.modules_ lead into other.
AdvertisingEditorSettings::AdvertisingEditorSettings(const AdvertisingEditorSettings& other)
    : General::ScriptableSingleton<AdvertisingEditorSettings>(),
      supportedModules(other.supportedModules),
      customBannerSettings(other.customBannerSettings),
      videoSettings(other.videoSettings),
      interstitialModuleSettings(other.interstitialModuleSettings),
      rewardedVideoModuleSettings(other.rewardedVideoModuleSettings),
      enabledOnDesktop(other.enabledOnDesktop) {}

AdvertisingEditorSettings& AdvertisingEditorSettings::operator=(const AdvertisingEditorSettings& other) {
    if (this != &other) {
        supportedModules = other.supportedModules;
        customBannerSettings = other.customBannerSettings;
        videoSettings = other.videoSettings;
        interstitialModuleSettings = other.interstitialModuleSettings;
        rewardedVideoModuleSettings = other.rewardedVideoModuleSettings;
        enabledOnDesktop = other.enabledOnDesktop;
        // Destroys the map, so a reference obtained from Modules() before an assignment must not
        // be used after it.
        modules_.reset();
    }
    return *this;
}

const std::map<std::string, const AdModuleSettings*>& AdvertisingEditorSettings::Modules() const {
    if (!modules_) {
        modules_.emplace();
        modules_->emplace("customBannerSettings", &customBannerSettings);
        modules_->emplace("interstitialModuleSettings", &interstitialModuleSettings);
        modules_->emplace("rewardedVideoModuleSettings", &rewardedVideoModuleSettings);
    }
    return *modules_;
}

std::vector<General::Abstraction::AdModule> AdvertisingEditorSettings::SupportedModules() const {
    Modules();
    // Declaration order of the module settings fields.
    const std::array<const AdModuleSettings*, 3> declared{&customBannerSettings, &interstitialModuleSettings,
                                                          &rewardedVideoModuleSettings};
    std::vector<General::Abstraction::AdModule> kinds;
    // The array sets the order, not the flags: with RewardedVideo | Banner set, the result is
    // Banner, then RewardedVideo. With no flag set it is empty.
    for (const AdModuleSettings* settings : declared) {
        if (General::Abstraction::HasFlag(supportedModules, settings->ModuleType())) kinds.push_back(settings->ModuleType());
    }
    return kinds;
}

}  // namespace Modules::Advertising
