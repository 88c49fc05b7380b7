#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "analytics/firebase/QbFirebaseSettings.h"
#include "analytics/revenue/AdRevenueTracker.h"
#include "core/contracts/analytics/IAnalyticsService.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Firebase {

// The Firebase analytics back-end: starts the Firebase modules, sends each event on a worker task, makes
// the installation identity and the device id user data of the SDK once it is up (only with the user's
// consent), and feeds impression revenue to the ad-revenue milestones, whose events it sends itself.
// Started without a prior consent call it logs an error and reports Skipped.
class FirebaseAnalyticsServiceImplementor : public General::Abstraction::IAnalyticsService {
public:
    static constexpr const char* InstallUidKey = "kc_uid";
    static constexpr const char* InstallDateKey = "kc_install_date";

    explicit FirebaseAnalyticsServiceImplementor(QbFirebaseSettings settings);
    ~FirebaseAnalyticsServiceImplementor() override;

    const QbFirebaseSettings& Settings() const { return settings_; }

    bool IsAsyncWorkAvailable() const override { return isAsyncWorkAvailable_; }
    void SetIsAsyncWorkAvailable(bool value) { isAsyncWorkAvailable_ = value; }
    void SetDeviceId(const std::string& userId) override;
    std::string SavedDeviceId() const;
    void SetInstallData(const General::Abstraction::InstallData& data) override;
    General::Abstraction::InstallData SavedInstallData() const;
    bool IsInitialized() const { return isInitialized_.load(); }

    ServiceInitializedEvent& OnServiceInitialized() override { return onServiceInitialized_; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool isConsentAvailable) override;
    void Initialize() override;

    void SendEvent(const std::string& eventName, const General::Abstraction::EventParameters& parameters) override;
    // Logs the event through the analytics module, on a worker task.
    void SendEvent(const std::string& eventName, const General::Abstraction::ConversionEventParameters& parameters);
    void SendConversionEvent(const std::string& eventName,
                             const General::Abstraction::ConversionEventParameters& parameters) override;
    // The event ("unit_id", "session_id", "value", "currency"), then the revenue step.
    void SendImpressionEvent(const std::string& eventName, const std::string& impressionJsonData,
                             const std::string& adIdentifier, float revenue, const std::string& sessionId) override;
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;

    std::shared_ptr<Analytics::AdRevenueTracker> AdRevenueTracker() const { return adRevenueTracker_; }
    // The milestone event name: group + "_revenue_" + the threshold with "." made "_" ("tier1_revenue_0_1").
    static std::string MilestoneEventName(const std::string& group, float threshold);

private:
    void OnFirebaseInitialized();

    QbFirebaseSettings settings_;
    ServiceInitializedEvent onServiceInitialized_;
    bool isAsyncWorkAvailable_ = true;
    std::atomic<bool> isInitialized_{false};
    mutable std::mutex mutex_;
    std::string savedDeviceId_;
    General::Abstraction::InstallData savedInstallData_;
    std::shared_ptr<Analytics::AdRevenueTracker> adRevenueTracker_;
};

MODULES_TYPE(FirebaseAnalyticsServiceImplementor, "Modules.Firebase.FirebaseAnalyticsServiceImplementor",
             .Bases<General::Abstraction::IAnalyticsService>().NoPublicConstructor())

}  // namespace Modules::Firebase
