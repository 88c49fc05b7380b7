/*
 * Holds placement names as compile-time C strings for the calls that take a placement as text,
 * such as IAdvertisingManager::TryShowAdByModule.
 */
#pragma once

namespace Modules::General::Abstraction {

// Names of the standard ad placements.
class AdPlacementType {
public:
    // The class only scopes constants, so no object of it can be made.
    AdPlacementType() = delete;

    // These are pointers: comparing two with == compares addresses, so one side should be a
    // std::string when the text matters.
    static constexpr const char* GalleryOpen = "GalleryOpen";
    static constexpr const char* GalleryClose = "GalleryClose";
    static constexpr const char* SettingsOpen = "SettingsOpen";
    static constexpr const char* SettingsClose = "SettingsClose";
    static constexpr const char* Background = "Background";
    static constexpr const char* Inactivity = "Inactivity";
    static constexpr const char* BeforeResult = "BeforeResult";
    static constexpr const char* AfterResult = "AfterResult";
    static constexpr const char* InGameRestart = "InGameRestart";
    // An identifier cannot begin with a digit, so the constant's name differs from its text.
    static constexpr const char* NineChests = "9ChestInterstitial";
    static constexpr const char* NextLevelSegment = "NextLevelSegment";
    // Here and in the two constants below the text also differs from the constant's name;
    // configuration must use the text, "Default" in this case.
    static constexpr const char* DefaultPlacement = "Default";
    static constexpr const char* DefaultPlacementWithoutTimeAndMinLevelLimit = "Default_WithoutTimeAndMinLevelLimit";
    static constexpr const char* DefaultCrossPromoPlacement = "DefaultCrossPromo";
};

}  // namespace Modules::General::Abstraction
