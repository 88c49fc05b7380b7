#pragma once

#include <functional>
#include <memory>

#include "core/contracts/platform/IStatisticsManager.h"

namespace Modules::General::Abstraction {

// The start-up country lookup.
class IGeoService {
public:
    virtual ~IGeoService() = default;
    // When the statistics manager holds no country code yet, looks the country up and stores its code
    // there; the callback receives false when there is no network or the lookup failed, true otherwise.
    virtual void Initialize(const std::shared_ptr<IStatisticsManager>& statisticsManager,
                            std::function<void(bool)> onComplete) = 0;
};

MODULES_INTERFACE(IGeoService, "Modules.General.Abstraction.IGeoService")

}  // namespace Modules::General::Abstraction
