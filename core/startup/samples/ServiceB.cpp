/*
 * Logs construction, start and Test separately, so the log shows their order; completion is
 * reported before InitializeService returns, not from later work.
 */
#include "core/startup/samples/ServiceB.h"

#include "engine/os/Log.h"

namespace Modules::General::Samples {

ServiceB::ServiceB() { loom::Log::Info("ServiceB"); }

void ServiceB::InitializeService(Ioc::IServiceContainer&, CompleteCallback onCompleteCallback, ErrorCallback) {
    loom::Log::Info("ServiceB:: register");
    onCompleteCallback();
}

void ServiceB::Test() { loom::Log::Info("ServiceB::Test"); }

}  // namespace Modules::General::Samples
