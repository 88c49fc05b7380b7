/*
 * Holds the string constants that name availability parameters and the reasons for refusing an ad.
 * Both classes delete their constructor and serve only as scopes. The constants are plain
 * character pointers, so comparing two with == compares addresses; convert one side to std::string
 * to compare the text.
 */
#pragma once

namespace Modules::Advertising {

// Names of the predefined availability parameters.
class AdAvailabilityParameterType {
public:
    AdAvailabilityParameterType() = delete;

    // The text is shorter than the constant's name. The placements controller looks up its
    // fallback placement under the same text, but through its own literal, so changing this one
    // does not change that.
    static constexpr const char* DefaultParameter = "Default";
    static constexpr const char* DefaultCrossPromoAvailability = "DefaultCrossPromoAvailability";
    static constexpr const char* PersonalDataNotDeleted = "PersonalDataNotDeleted";
    static constexpr const char* MinLevelForBannerShowing = "MinLevelForBannerShowing";
    static constexpr const char* CrossPromoAbTestDataExist = "CrossPromoAbTestDataExist";
    static constexpr const char* UpdateCrossPromoDailyData = "UpdateCrossPromoDailyData";
    static constexpr const char* CrossPromoPresentationOffset = "CrossPromoPresentationOffset";
    static constexpr const char* CrossPromoDailyLimit = "CrossPromoDailyLimit";
    static constexpr const char* DelayBetweenInterstitials = "DelayBetweenInterstitials";
    // The spelling is part of the text. Parameter lookup matches names exactly, so a parameter
    // registered or requested under another spelling is not found.
    static constexpr const char* MinLevelForIntestitialShowing = "MinLevelForIntestitialShowing";
    static constexpr const char* GalleryOpenInterstitialAvailable = "GalleryOpenInterstitialAvailable";
    static constexpr const char* GalleryCloseInterstitialAvailable = "GalleryCloseInterstitialAvailable";
    static constexpr const char* SettingsOpenInterstitialAvailable = "SettingsOpenInterstitialAvailable";
    static constexpr const char* SettingsCloseInterstitialAvailable = "SettingsCloseInterstitialAvailable";
    static constexpr const char* NineChestInterstitialAvailable = "NineChestInterstitialAvailable";
    static constexpr const char* AfterBackgroundInterstitialAvailable = "AfterBackgroundInterstitialAvailable";
    static constexpr const char* BeforeResultInterstitialAvailable = "BeforeResultInterstitialAvailable";
    static constexpr const char* AfterResultInterstitialAvailable = "AfterResultInterstitialAvailable";
    static constexpr const char* InGameRestartInterstitialAvailable = "InGameRestartInterstitialAvailable";
    static constexpr const char* InterstitialBetweenLevelSegmentsAvailable = "InterstitialBetweenLevelSegmentsAvailable";
    static constexpr const char* InactivityInterstitialAvailable = "InactivityInterstitialAvailable";
    static constexpr const char* DelayBetweenInactivityInterstitials = "DelayBetweenInactivityInterstitials";
};

// Reasons that keep an ad from showing, as the availability checks report them.
class AdAvailabilityErrorType {
public:
    AdAvailabilityErrorType() = delete;

    static constexpr const char* NoAdAvailable = "NoAdAvailable";
    static constexpr const char* AdIsShowing = "AdIsShowing";
    static constexpr const char* NoAdServiceAvailable = "NoAdServiceAvailable";
    static constexpr const char* NoInternet = "NoInternet";
    // Unlike the other reasons, this text ends in an underscore that the constant's name lacks, so
    // a comparison with the bare name fails.
    static constexpr const char* BlockedBy = "BlockedBy_";
};

}  // namespace Modules::Advertising
