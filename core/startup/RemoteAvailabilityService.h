#pragma once

#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {

// A start-up gate: where the A/B test data says the application may not run, shows a popup without
// buttons ("Error", "Sorry, this game is unavailable in your country") and reports Failed, which ends
// the start-up run. Without an A/B service the application runs. Never bound in the container.
class RemoteAvailabilityService final : public IInitializableService {
public:
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
};

MODULES_TYPE(RemoteAvailabilityService, "Modules.General.RemoteAvailabilityService",
             .Bases<IInitializableService>().Attribute(InitQueueServiceAttribute(3)))

}  // namespace Modules::General
