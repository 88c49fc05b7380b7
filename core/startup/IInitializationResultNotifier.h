#pragma once

#include "core/startup/InitializationStatus.h"
#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {

// A manager that reports one overall start-up status for its back-ends.
class IInitializationResultNotifier {
public:
    using InitializedEvent = Event<void(InitializationStatus status)>;

    virtual ~IInitializationResultNotifier() = default;

    virtual InitializedEvent& OnInitialized() = 0;
};

MODULES_INTERFACE(IInitializationResultNotifier, "Modules.General.IInitializationResultNotifier")

}  // namespace Modules::General
