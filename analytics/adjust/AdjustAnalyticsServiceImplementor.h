#pragma once

#include <string>

#include "analytics/adjust/QbAdjustSettings.h"
#include "core/contracts/analytics/IAnalyticsService.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Adjust {

// The Adjust analytics back-end. This build carries no Adjust SDK: the back-end keeps its settings,
// the device id and the installation identity it is given, and drops every event and property with one
// debug line. Its start reports Skipped, so a batch starter leaves it out of the usable back-ends.
class AdjustAnalyticsServiceImplementor : public General::Abstraction::IAnalyticsService {
public:
    explicit AdjustAnalyticsServiceImplementor(QbAdjustSettings settings);

    const QbAdjustSettings& Settings() const { return settings_; }

    bool IsAsyncWorkAvailable() const override { return true; }
    void SetDeviceId(const std::string& userId) override { deviceId_ = userId; }
    const std::string& DeviceId() const { return deviceId_; }
    void SetInstallData(const General::Abstraction::InstallData& data) override { installData_ = data; }
    const General::Abstraction::InstallData& GetInstallData() const { return installData_; }

    ServiceInitializedEvent& OnServiceInitialized() override { return onServiceInitialized_; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool isConsentAvailable) override;
    void Initialize() override;

    void SendEvent(const std::string& eventName, const General::Abstraction::EventParameters& parameters) override;
    void SendConversionEvent(const std::string& eventName,
                             const General::Abstraction::ConversionEventParameters& parameters) override;
    void SendImpressionEvent(const std::string& eventName, const std::string& impressionJsonData,
                             const std::string& adIdentifier, float revenue, const std::string& sessionId) override;
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;

private:
    QbAdjustSettings settings_;
    ServiceInitializedEvent onServiceInitialized_;
    std::string deviceId_;
    General::Abstraction::InstallData installData_;
};

MODULES_TYPE(AdjustAnalyticsServiceImplementor, "Modules.Adjust.AdjustAnalyticsServiceImplementor",
             .Bases<General::Abstraction::IAnalyticsService>().NoPublicConstructor())

}  // namespace Modules::Adjust
