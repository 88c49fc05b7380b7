/*
 * Completes its start before InitializeService returns, and takes its object name from the owning
 * scene object afresh on each call.
 */
#include "core/startup/samples/ServiceC.h"

#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Modules::General::Samples {

void ServiceC::InitializeService(Ioc::IServiceContainer&, CompleteCallback onCompleteCallback, ErrorCallback) {
    loom::Log::Info("ServiceC::registered");
    if (onCompleteCallback) onCompleteCallback();
}

std::string ServiceC::ObjectName() const { return Owner().Name(); }

}  // namespace Modules::General::Samples
