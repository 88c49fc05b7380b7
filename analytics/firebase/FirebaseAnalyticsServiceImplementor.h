#pragma once

#include <string>

#include "analytics/firebase/QbFirebaseSettings.h"
#include "core/contracts/analytics/IAnalyticsService.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Firebase {

// The Firebase analytics back-end. This build carries no Firebase SDK: the back-end keeps its settings,
// the device id and the installation identity it is given, and drops every event and property with one
// debug line. Its start reports Skipped, so a batch starter leaves it out of the usable back-ends.
class FirebaseAnalyticsServiceImplementor : public General::Abstraction::IAnalyticsService {
public:
    static constexpr const char* InstallUidKey = "kc_uid";
    static constexpr const char* InstallDateKey = "kc_install_date";

    explicit FirebaseAnalyticsServiceImplementor(QbFirebaseSettings settings);

    const QbFirebaseSettings& Settings() const { return settings_; }

    bool IsAsyncWorkAvailable() const override { return isAsyncWorkAvailable_; }
    void SetIsAsyncWorkAvailable(bool value) { isAsyncWorkAvailable_ = value; }
    void SetDeviceId(const std::string& userId) override { savedDeviceId_ = userId; }
    const std::string& SavedDeviceId() const { return savedDeviceId_; }
    void SetInstallData(const General::Abstraction::InstallData& data) override { savedInstallData_ = data; }
    const General::Abstraction::InstallData& SavedInstallData() const { return savedInstallData_; }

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
    QbFirebaseSettings settings_;
    ServiceInitializedEvent onServiceInitialized_;
    bool isAsyncWorkAvailable_ = true;
    std::string savedDeviceId_;
    General::Abstraction::InstallData savedInstallData_;
};

MODULES_TYPE(FirebaseAnalyticsServiceImplementor, "Modules.Firebase.FirebaseAnalyticsServiceImplementor",
             .Bases<General::Abstraction::IAnalyticsService>().NoPublicConstructor())

}  // namespace Modules::Firebase
