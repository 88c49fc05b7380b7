#pragma once

#include <cstdint>
#include <vector>

#include "core/contracts/advertising/AdActionResultType.h"
#include "core/contracts/advertising/AdModule.h"
#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Advertising {

// The settings of one kind of the test ad network: when its simulated loads answer and which keys close
// a shown test ad with which result.
class AdModuleSettings {
public:
    // The escape key's code in the engine's input.
    static constexpr std::int32_t kEscapeKey = 27;

    // A key that closes a shown test ad, and the result the close reports.
    struct AdCloseStatusHotKey {
        std::int32_t hotkey = kEscapeKey;
        General::Abstraction::AdActionResultType closeResultType = General::Abstraction::AdActionResultType::Success;

        bool operator==(const AdCloseStatusHotKey&) const = default;
        MODULES_FIELDS(AdCloseStatusHotKey, hotkey, closeResultType)
    };

    virtual ~AdModuleSettings() = default;

    virtual General::Abstraction::AdModule ModuleType() const = 0;

    // Seconds before the first simulated load answers.
    std::int32_t FirstLoadDelay() const { return firstLoadDelay; }
    void SetFirstLoadDelay(std::int32_t value) { firstLoadDelay = value; }
    // Seconds before each later simulated load answers.
    std::int32_t ReloadDelay() const { return reloadDelay; }
    void SetReloadDelay(std::int32_t value) { reloadDelay = value; }
    const std::vector<AdCloseStatusHotKey>& HotKeys() const { return hotKeys; }
    void SetHotKeys(std::vector<AdCloseStatusHotKey> value) { hotKeys = std::move(value); }

    std::int32_t firstLoadDelay = 1;
    std::int32_t reloadDelay = 2;
    std::vector<AdCloseStatusHotKey> hotKeys = std::vector<AdCloseStatusHotKey>(1);  // escape closes with Success

    MODULES_FIELDS(AdModuleSettings, firstLoadDelay, reloadDelay, hotKeys)

protected:
    AdModuleSettings() = default;
    AdModuleSettings(const AdModuleSettings&) = default;
    AdModuleSettings& operator=(const AdModuleSettings&) = default;
};

class InterstitialSettings : public AdModuleSettings {
public:
    General::Abstraction::AdModule ModuleType() const override { return General::Abstraction::AdModule::Interstitial; }
    MODULES_DERIVED_FIELDS(InterstitialSettings, AdModuleSettings)
};

class RewardedVideoSettings : public AdModuleSettings {
public:
    General::Abstraction::AdModule ModuleType() const override { return General::Abstraction::AdModule::RewardedVideo; }
    MODULES_DERIVED_FIELDS(RewardedVideoSettings, AdModuleSettings)
};

// The full-screen timing of the test network.
struct VideoSettings {
    float fullScreenAdDuration = 15.0f;
    float interstitialCloseButtonDelay = 5.0f;
    bool shouldUseUnscaledDeltaTime = false;

    float FullScreenAdDuration() const { return fullScreenAdDuration; }
    float InterstitialCloseButtonDelay() const { return interstitialCloseButtonDelay; }
    bool ShouldUseUnscaledDeltaTime() const { return shouldUseUnscaledDeltaTime; }

    MODULES_FIELDS(VideoSettings, fullScreenAdDuration, interstitialCloseButtonDelay, shouldUseUnscaledDeltaTime)
};

MODULES_TYPE(AdModuleSettings, "Modules.Advertising.AdModuleSettings")
MODULES_TYPE(InterstitialSettings, "Modules.Advertising.InterstitialSettings", .Bases<AdModuleSettings>())
MODULES_TYPE(RewardedVideoSettings, "Modules.Advertising.RewardedVideoSettings", .Bases<AdModuleSettings>())
MODULES_TYPE(VideoSettings, "Modules.Advertising.VideoSettings")

}  // namespace Modules::Advertising
