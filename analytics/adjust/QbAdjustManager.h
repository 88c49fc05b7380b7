#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/adjust/IAdjustSdk.h"
#include "analytics/adjust/QbAdjustSettings.h"
#include "core/contracts/analytics/IEventLogger.h"
#include "core/contracts/analytics/InstallData.h"
#include "core/system/Event.h"

namespace Modules::Adjust {

// The wrapper of the Adjust SDK: consent, the start, events by token, ad revenue, the cached Adjust device
// id (adid), and pause and resume with the application once consent is known. Any thread; its state is
// guarded by one lock, and no SDK call is made under it.
class QbAdjustManager {
public:
    QbAdjustManager() = delete;

    static constexpr const char* VendorId = "2822";
    static constexpr const char* AdjustIdKey = "adjustIdKey";
    static constexpr const char* AdRevenueSource = "applovin_max_sdk";
    static constexpr float AdjustIdDelaySeconds = 1.0f;

    using InitEvent = General::Event<void(bool)>;
    static InitEvent& OnAdjustInit();

    static void SetUserConsent(bool isConsentAvailable);
    static std::string GetVendorId() { return VendorId; }
    // The SDK start, once per process; raises OnAdjustInit(true) inside the call and one second later
    // sets the Firebase user property "adjust_id". Without a prior SetUserConsent: an error line, nothing
    // started, false.
    static bool Initialize(const QbAdjustSettings& settings, const std::string& deviceId);
    // The same with the loaded settings asset and the device id.
    static bool Initialize();

    // An Adjust event by the token the settings give the name (a warning and nothing when none).
    static void LogRichEvent(const std::string& name, const General::Abstraction::EventParameters& parameters);
    static void LogEvent(const std::string& name, const std::optional<std::string>& value);
    // An ad-revenue record from a conversion event's map ("value": any finite number; "ad_source",
    // "ad_unit_name", "ad_format", "placement": texts).
    static void TrackAdRevenue(const std::string& name, const General::Abstraction::ConversionEventParameters& parameters);
    // The SDK's adid, stored when new; the stored one while the SDK has none.
    static std::string GetAdjustUID();
    static std::optional<std::string> GetEventTokenByEventName(const std::string& name);
    static std::optional<AdjustAttribution> GetConversionData();
    static std::string GetCampaignName();
    static void SetInstallData(const General::Abstraction::InstallData& data);
    static General::Abstraction::InstallData CachedInstallData();

    // The background handler: before consent nothing; then pause, or resume and consent again.
    static void OnApplicationEnteredBackground(bool enteredBackground);

    static std::shared_ptr<IAdjustSdk> Sdk();
    static void SetSdk(std::shared_ptr<IAdjustSdk> sdk);
    static void ResetForTesting();
};

}  // namespace Modules::Adjust
