#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/system/Event.h"

namespace Modules::Max {

// The mediation SDK's ad formats and the per-unit callbacks it delivers.
enum class MaxAdFormat : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

enum class MaxAdCallback : std::int32_t {
    Loaded = 0,
    LoadFailed = 1,
    Displayed = 2,
    DisplayFailed = 3,
    Clicked = 4,
    Hidden = 5,
    RevenuePaid = 6,
    RewardReceived = 7,
};

const char* ToString(MaxAdCallback value);

// Where the SDK places a banner.
enum class MaxBannerPosition : std::int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// The consent geography the SDK reports in its configuration.
enum class ConsentFlowUserGeography : std::int32_t { Unknown = 0, Gdpr = 1, Other = 2 };

// The calls and callbacks of the mediation SDK that the game uses. Callbacks may come on any thread;
// what they carry is the SDK's own JSON text (ad info, error, configuration), which the receiver parses
// as outside input.
//
// Ad info: {"adUnitIdentifier", "networkName", "creativeIdentifier", "placement", "networkPlacement",
//           "revenue", "waterfallInfo": {"name", "testName"}}, any member may be missing.
// Error:   {"message", "adLoadFailureInfo"}.
// Configuration: {"consentFlowUserGeography": 0-2, "countryCode": "..."}.
class IMaxSdk {
public:
    // (format, callback, ad unit id, ad info or error JSON)
    using AdEvent = General::Event<void(MaxAdFormat, MaxAdCallback, const std::string&, const std::string&)>;
    // (configuration JSON)
    using SdkInitializedEvent = General::Event<void(const std::string&)>;
    // The consent dialog ended: the error JSON, or none.
    using CmpCompletion = std::function<void(const std::optional<std::string>&)>;

    virtual ~IMaxSdk() = default;

    virtual AdEvent& OnAdEvent() = 0;
    virtual SdkInitializedEvent& OnSdkInitialized() = 0;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    virtual void SetTargetingKeywords(const std::vector<std::string>& keywords) = 0;
    virtual std::string UserSegmentName() const = 0;
    // The configuration's country code (empty before the SDK reported its configuration).
    virtual std::string ConfigurationCountryCode() const = 0;
    virtual bool IsTablet() const = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void SetBannerWidth(const std::string& adUnitId, int width) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Consent: whether a consent platform is present, its dialog for an existing user, a vendor's
    // additional-consent status (none when it has no answer).
    virtual bool HasSupportedCmp() const = 0;
    virtual void ShowCmpForExistingUser(CmpCompletion completion) = 0;
    virtual std::optional<bool> GetAdditionalConsentStatus(int vendorId) const = 0;

    // Data-processing options of the audience network adapter: the list, and the country and state
    // codes given with limited data use.
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options, std::optional<int> country,
                                          std::optional<int> state) = 0;
};

}  // namespace Modules::Max
