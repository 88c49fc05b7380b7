#pragma once

#include <string>
#include <vector>

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// Which events each analytics back-end drops; `moduleName` is the back-end's full class name.
class IEventsSamplingService {
public:
    virtual ~IEventsSamplingService() = default;
    // Whether events are filtered for that back-end.
    virtual bool IsBlockingEventsEnabledForModule(const std::string& moduleName) = 0;
    // The event names to drop for that back-end.
    virtual std::vector<std::string> FindBlockedEventsListForModule(const std::string& moduleName) = 0;
};

MODULES_INTERFACE(IEventsSamplingService, "Modules.General.Abstraction.IEventsSamplingService")

}  // namespace Modules::General::Abstraction
