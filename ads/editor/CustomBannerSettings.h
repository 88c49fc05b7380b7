#pragma once

#include <cstdint>

#include "ads/editor/AdModuleSettings.h"
#include "engine/math/Math.h"

namespace Modules::Advertising {

enum class BannerSizeType : std::int32_t {
    BannerType_320x50 = 0,
    BannerType_300x250 = 1,
    BannerType_728x90 = 2,
    BannerType_160x600 = 3,
    BannerType_Custom = 4,
};

enum class BannerPosition : std::int32_t { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5 };

// Pixel densities of reference devices.
enum class DeviceDPI : std::int32_t {
    None = 0,
    Iphone5 = 326,
    Iphone7Plus = 401,
    IphoneX = 463,
    IphoneXr = 324,
    IphoneXsMax = 456,
    SamsungS8 = 568,
    XiaomiRN5 = 403,
    Custom = 465,
};

// The banner of the test network: its size, place and the screen insets it keeps clear.
class CustomBannerSettings : public AdModuleSettings {
public:
    static constexpr std::int32_t kFallbackDpi = 463;

    CustomBannerSettings() = default;
    CustomBannerSettings(BannerSizeType sizeType, BannerPosition position, loom::Vec2 customBannerSize,
                         bool useNotchArea, float notchAreaSize, bool useHomeButtonArea, float homeButtonAreaSize,
                         DeviceDPI currentDeviceDPI, std::int32_t customDeviceDPI);

    General::Abstraction::AdModule ModuleType() const override { return General::Abstraction::AdModule::Banner; }

    BannerSizeType SizeType() const { return sizeType; }
    BannerPosition Position() const { return position; }
    loom::Vec2 CustomBannerSize() const { return customBannerSize; }
    // notchAreaSize while the notch area is used, else 0.
    float NotchAreaSize() const { return useNotchArea ? notchAreaSize : 0.0f; }
    // homeButtonAreaSize while the home-button area is used, else 0.
    float HomeButtonAreaSize() const { return useHomeButtonArea ? homeButtonAreaSize : 0.0f; }
    // The density's number; for Custom and None customDeviceDPI, or 463 while that is 0.
    std::int32_t CurrentDeviceDPI() const;

    BannerSizeType sizeType = BannerSizeType::BannerType_320x50;
    BannerPosition position = BannerPosition::Bottom;
    loom::Vec2 customBannerSize{0.0f, 0.0f};
    bool useNotchArea = true;
    float notchAreaSize = 63.0f;
    bool useHomeButtonArea = true;
    float homeButtonAreaSize = 44.0f;
    DeviceDPI currentDeviceDPI = DeviceDPI::IphoneX;
    std::int32_t customDeviceDPI = 0;

    friend const General::FieldList<CustomBannerSettings>& ModulesFieldsOf(General::TypeTag<CustomBannerSettings>);
};

MODULES_TYPE(CustomBannerSettings, "Modules.Advertising.CustomBannerSettings", .Bases<AdModuleSettings>())

}  // namespace Modules::Advertising
