#pragma once

#include "core/startup/InitializationStatus.h"
#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {

// The start contract of one back-end of a batch (analytics back-ends, ad networks).
class IInitializable {
public:
    using ServiceInitializedEvent = Event<void(IInitializable* service, InitializationStatus status)>;

    virtual ~IInitializable() = default;

    // Raised by the back-end exactly once per start, when its start has ended, with its outcome.
    virtual ServiceInitializedEvent& OnServiceInitialized() = 0;
    // True: the back-end is started on a worker task.
    virtual bool IsAsyncInitializationEnabled() const = 0;
    // Called on the calling thread before a worker-task start; not called for direct starts.
    virtual void PreInitialize() = 0;
    // Gives the back-end the user's consent to data processing.
    virtual void SetUserConsent(bool isConsentAvailable) = 0;
    // Starts the back-end; the outcome comes later through OnServiceInitialized.
    virtual void Initialize() = 0;
};

MODULES_INTERFACE(IInitializable, "Modules.General.IInitializable")

}  // namespace Modules::General
