/*
 * Adapts the analytics back-end interface to the process-wide QbAdjustManager. Device id and
 * install data are kept here under a mutex until Initialize passes them on, so both must be set
 * before it, and so must the consent. The outcome comes back through the manager's init event, or
 * directly when the manager refuses to start, and is reported through onServiceInitialized_.
 */
#include "analytics/adjust/AdjustAnalyticsServiceImplementor.h"

#include "analytics/adjust/QbAdjustManager.h"
#include "analytics/sinks/WorkerTasks.h"

namespace Modules::Adjust {

namespace Abs = General::Abstraction;
using General::InitializationStatus;

AdjustAnalyticsServiceImplementor::AdjustAnalyticsServiceImplementor(QbAdjustSettings settings)
    : settings_(std::move(settings)) {}

AdjustAnalyticsServiceImplementor::~AdjustAnalyticsServiceImplementor() {
    // The init event is static and outlives this object, so a handler left in it would point at a
    // destroyed back-end.
    QbAdjustManager::OnAdjustInit().Remove(
        QbAdjustManager::InitEvent::Handler(this, &AdjustAnalyticsServiceImplementor::OnAdjustInit));
}

void AdjustAnalyticsServiceImplementor::SetDeviceId(const std::string& userId) {
    std::lock_guard lock(mutex_);
    deviceId_ = userId;
}

std::string AdjustAnalyticsServiceImplementor::DeviceId() const {
    std::lock_guard lock(mutex_);
    return deviceId_;
}

void AdjustAnalyticsServiceImplementor::SetInstallData(const Abs::InstallData& data) {
    std::lock_guard lock(mutex_);
    installData_ = data;
}

Abs::InstallData AdjustAnalyticsServiceImplementor::GetInstallData() const {
    std::lock_guard lock(mutex_);
    return installData_;
}

void AdjustAnalyticsServiceImplementor::SetUserConsent(bool isConsentAvailable) {
    QbAdjustManager::SetUserConsent(isConsentAvailable);
}

void AdjustAnalyticsServiceImplementor::Initialize() {
    const auto handler = QbAdjustManager::InitEvent::Handler(this, &AdjustAnalyticsServiceImplementor::OnAdjustInit);
    // The handler must be in place first: the manager raises the event inside its own Initialize,
    // and a later subscription would miss it.
    QbAdjustManager::OnAdjustInit().Add(handler);
    QbAdjustManager::SetInstallData(GetInstallData());
    // False means the manager had already started or has no consent decision yet. It raises no
    // event then, so the handler is taken out and the result is reported from here.
    if (!QbAdjustManager::Initialize(settings_, DeviceId())) {
        QbAdjustManager::OnAdjustInit().Remove(handler);
        onServiceInitialized_(this, InitializationStatus::Skipped);
    }
}

void AdjustAnalyticsServiceImplementor::OnAdjustInit(bool initialized) {
    QbAdjustManager::OnAdjustInit().Remove(
        QbAdjustManager::InitEvent::Handler(this, &AdjustAnalyticsServiceImplementor::OnAdjustInit));
    onServiceInitialized_(this, initialized ? InitializationStatus::Success : InitializationStatus::Failed);
}

void AdjustAnalyticsServiceImplementor::SendEvent(const std::string& eventName, const Abs::EventParameters& parameters) {
    // Name and parameters are captured by copy because the task may run after the caller's
    // references have ended.
    Analytics::WorkerTasks::Run([eventName, parameters] { QbAdjustManager::LogRichEvent(eventName, parameters); });
}

void AdjustAnalyticsServiceImplementor::SendConversionEvent(const std::string& eventName,
                                                            const Abs::ConversionEventParameters& parameters) {
    // Unlike SendEvent this runs on the calling thread.
    QbAdjustManager::TrackAdRevenue(eventName, parameters);
}

std::string AdjustAnalyticsServiceImplementor::GetAdjustUID() const { return QbAdjustManager::GetAdjustUID(); }

}  // namespace Modules::Adjust
