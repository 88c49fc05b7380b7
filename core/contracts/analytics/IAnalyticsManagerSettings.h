#pragma once

#include <memory>
#include <vector>

#include "core/contracts/analytics/IAnalyticsService.h"

namespace Modules::General::Abstraction {

// The analytics back-ends to start, in the order of fan-out.
class IAnalyticsManagerSettings {
public:
    virtual ~IAnalyticsManagerSettings() = default;
    virtual std::vector<std::shared_ptr<IAnalyticsService>> Services() const = 0;
};

MODULES_INTERFACE(IAnalyticsManagerSettings, "Modules.General.Abstraction.IAnalyticsManagerSettings")

}  // namespace Modules::General::Abstraction
