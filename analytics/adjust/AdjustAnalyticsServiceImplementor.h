#pragma once

#include <mutex>
#include <string>

#include "analytics/adjust/QbAdjustSettings.h"
#include "core/contracts/analytics/IAnalyticsService.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Adjust {

// The Adjust analytics back-end: events become Adjust events when the settings give their name a token
// (each on a worker task), conversion events become ad-revenue records; impression events and user
// properties are not used. It reports its start within its own Initialize, so it is the first back-end
// served. Started without a prior consent call it logs an error and reports Skipped.
class AdjustAnalyticsServiceImplementor : public General::Abstraction::IAnalyticsService {
public:
    explicit AdjustAnalyticsServiceImplementor(QbAdjustSettings settings);
    ~AdjustAnalyticsServiceImplementor() override;

    const QbAdjustSettings& Settings() const { return settings_; }

    bool IsAsyncWorkAvailable() const override { return true; }
    void SetDeviceId(const std::string& userId) override;
    std::string DeviceId() const;
    void SetInstallData(const General::Abstraction::InstallData& data) override;
    General::Abstraction::InstallData GetInstallData() const;

    ServiceInitializedEvent& OnServiceInitialized() override { return onServiceInitialized_; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool isConsentAvailable) override;
    void Initialize() override;

    void SendEvent(const std::string& eventName, const General::Abstraction::EventParameters& parameters) override;
    void SendConversionEvent(const std::string& eventName,
                             const General::Abstraction::ConversionEventParameters& parameters) override;
    void SendImpressionEvent(const std::string&, const std::string&, const std::string&, float,
                             const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}

    // Returns QbAdjustManager::GetAdjustUID.
    std::string GetAdjustUID() const;

private:
    void OnAdjustInit(bool initialized);

    QbAdjustSettings settings_;
    ServiceInitializedEvent onServiceInitialized_;
    mutable std::mutex mutex_;
    std::string deviceId_;
    General::Abstraction::InstallData installData_;
};

MODULES_TYPE(AdjustAnalyticsServiceImplementor, "Modules.Adjust.AdjustAnalyticsServiceImplementor",
             .Bases<General::Abstraction::IAnalyticsService>().NoPublicConstructor())

}  // namespace Modules::Adjust
