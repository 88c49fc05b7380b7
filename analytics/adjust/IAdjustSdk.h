#pragma once

#include <optional>
#include <string>

#include "core/contracts/analytics/IEventLogger.h"

namespace Modules::Adjust {

// The start configuration of the Adjust SDK.
struct AdjustConfig {
    std::string appToken;
    std::string environment;  // "production" or "sandbox"
    bool allowSuppressLogLevel = false;
    std::string logLevel;     // "verbose"
    std::string urlStrategy;  // "india"
    bool sendInBackground = false;
};

// One ad-revenue record.
struct AdjustAdRevenue {
    std::string source;
    double revenue = 0.0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;
    General::Abstraction::EventParameters callbackParameters;
};

struct AdjustAttribution {
    std::string network;
    std::string campaign;
};

// The operations of the Adjust SDK this system uses: our own seam, so the back-end runs against a local
// stand-in (LocalAdjustSdk) on this machine.
class IAdjustSdk {
public:
    virtual ~IAdjustSdk() = default;
    virtual void AddSessionCallbackParameter(const std::string& key, const std::string& value) = 0;
    virtual void Start(const AdjustConfig& config) = 0;
    virtual void TrackEvent(const std::string& eventToken, const General::Abstraction::EventParameters& callbackParameters) = 0;
    virtual void TrackAdRevenue(const AdjustAdRevenue& record) = 0;
    virtual void SetMeasurementConsent(bool consent) = 0;
    // The Adjust device id; empty while the SDK has none.
    virtual std::string Adid() = 0;
    virtual std::optional<AdjustAttribution> Attribution() = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
};

}  // namespace Modules::Adjust
