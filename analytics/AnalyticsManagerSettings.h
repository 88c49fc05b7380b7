#pragma once

#include <memory>
#include <vector>

#include "core/contracts/analytics/IAnalyticsManagerSettings.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Analytics {

// The analytics back-ends the processor starts, in the order of fan-out. The game fills it at start-up
// and registers it as the singleton of IAnalyticsManagerSettings.
class AnalyticsManagerSettings : public General::Abstraction::IAnalyticsManagerSettings {
public:
    using ServiceList = std::vector<std::shared_ptr<General::Abstraction::IAnalyticsService>>;

    AnalyticsManagerSettings() = default;

    ServiceList Services() const override { return services_; }
    void SetServices(ServiceList value) { services_ = std::move(value); }

private:
    ServiceList services_;
};

MODULES_TYPE(AnalyticsManagerSettings, "Modules.Analytics.AnalyticsManagerSettings",
             .Bases<General::Abstraction::IAnalyticsManagerSettings>())

}  // namespace Modules::Analytics
