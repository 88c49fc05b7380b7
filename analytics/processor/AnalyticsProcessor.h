#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/contracts/analytics/IAnalyticsProcessor.h"
#include "core/contracts/analytics/IAnalyticsService.h"
#include "core/contracts/analytics/IEventsSamplingService.h"
#include "core/contracts/analytics/InstallData.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/startup/ServicesInitializer.h"
#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Analytics {

// Starts the analytics back-ends named by the analytics settings and then hands every hub call to the
// started ones, in the order in which they reported their start, unless the event sampling service
// blocks that event for that back-end. Gives each back-end the installation identity (made once and kept
// in the foundation's persistent storage) and the device id before it starts, reports one outcome to the
// start-up queue, and starts the game trackers once the outcome is known (not when there are no
// back-ends). A back-end that throws while it receives a call is logged and the others still receive it;
// nothing reaches the caller.
class AnalyticsProcessor : public General::ServicesInitializer,
                           public General::Abstraction::IAnalyticsProcessor,
                           public General::IInitializableService {
public:
    static constexpr const char* InstallUidKey = "kc_uid";
    static constexpr const char* InstallDateKey = "kc_install_date";

    using Service = std::shared_ptr<General::Abstraction::IAnalyticsService>;
    using Sampling = std::shared_ptr<General::Abstraction::IEventsSamplingService>;

    AnalyticsProcessor();
    ~AnalyticsProcessor() override;

    void InitializeService(General::Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
    void Initialize(const std::vector<Service>& analyticsServices) override;
    std::shared_ptr<General::Abstraction::IAnalyticsService> GetServiceByType(const General::Type& type) override;
    General::IInitializationResultNotifier::InitializedEvent& OnInitialized() override {
        return ServicesInitializer::OnInitialized();
    }

    using EventParameters = General::Abstraction::EventParameters;
    using ConversionEventParameters = General::Abstraction::ConversionEventParameters;

    void SendEvent(const std::string& eventName, const EventParameters& parameters) override;
    void SendEvent(const General::Type& type, const std::string& eventName, const EventParameters& parameters) override;
    void SendConversionEvent(const std::string& eventName, const ConversionEventParameters& parameters) override;
    void SendConversionEvent(const General::Type& type, const std::string& eventName,
                             const ConversionEventParameters& parameters) override;
    void SendImpressionEvent(const std::string& eventName, const std::string& impressionJsonData,
                             const std::string& adIdentifier, float revenue, const std::string& sessionId) override;
    void SendImpressionEvent(const General::Type& type, const std::string& eventName,
                             const std::string& impressionJsonData, const std::string& adIdentifier, float revenue,
                             const std::string& sessionId) override;
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
    void SetUserProperty(const General::Type& type, const std::string& propertyName,
                         const std::string& propertyValue) override;

    // Whether the sampling service lets the event (or property) through to the back-end of that class.
    bool IsEventSendingAvailable(const General::Type& type, const std::string& eventName);
    // The sampling service, held once it is there.
    Sampling EventsSamplingService();

    // The installation identity: read from the persistent storage, or made and stored when either half is
    // missing. When the storage fails, an identity made for this run (with an error line).
    static General::Abstraction::InstallData GetInstallData();
    // Forgets the identity made for a run whose storage failed.
    static void ResetInstallDataForTesting();

    // The started back-ends, in the order of distribution, with their classes.
    std::vector<std::pair<const General::Type*, Service>> StartedServices() const;

    // Seams for tests: where the sampling service comes from (default: the global container's) and what
    // starts the trackers (default: CommonGameAnalyticsTracker::Initialize).
    void SetSamplingSource(std::function<Sampling()> source) { samplingSource_ = std::move(source); }
    void SetTrackersStart(std::function<void()> start) { trackersStart_ = std::move(start); }

protected:
    void AfterInitializationCallback(General::InitializationStatus status) override;
    void AvailableServices_OnCollectionChanged(const General::ServicesInitializer& sender,
                                               const General::CollectionChange& change) override;

private:
    using Started = std::vector<std::pair<const General::Type*, Service>>;
    template <class Call>
    void Distribute(const std::string& name, const char* what, Call&& call);
    template <class Call>
    void SendTo(const General::Type& type, const std::string& name, const char* firstPart, Call&& call);
    void OnOutcome(General::InitializationStatus status);

    General::AtomicSharedPointer<const Started> availableAnalyticsServices_;
    std::mutex changeMutex_;
    std::vector<Service> given_;
    General::AtomicSharedPointer<General::Abstraction::IEventsSamplingService> eventsSamplingService_;
    std::function<Sampling()> samplingSource_;
    std::function<void()> trackersStart_;
    CompleteCallback onComplete_;
    ErrorCallback onError_;
    bool outcomeHandled_ = false;
};

MODULES_TYPE(AnalyticsProcessor, "Modules.Analytics.AnalyticsProcessor",
             .Bases<General::Abstraction::IAnalyticsProcessor, General::IInitializableService>()
             .Attribute(General::InitQueueServiceAttribute::Of<General::Abstraction::IAnalyticsProcessor>(1)))

}  // namespace Modules::Analytics
