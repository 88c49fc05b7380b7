/*
 * Both services finish their start inside InitializeService, calling the completion callback
 * before they return. Neither uses the container or reports through the error callback, so a start
 * here depends on no other service.
 */
#include "core/startup/samples/ServiceA.h"

#include "engine/os/Log.h"

namespace Modules::General::Samples {

ServiceA::ServiceA() { loom::Log::Info("ServiceA"); }

void ServiceA::InitializeService(Ioc::IServiceContainer&, CompleteCallback onCompleteCallback, ErrorCallback) {
    loom::Log::Info("ServiceA:: register");
    onCompleteCallback();
}

void ServiceA::Test() { loom::Log::Info("ServiceA::Test"); }

void ServiceAMock::InitializeService(Ioc::IServiceContainer&, CompleteCallback onCompleteCallback, ErrorCallback) {
    if (onCompleteCallback) onCompleteCallback();
}

void ServiceAMock::Test() { loom::Log::Info("ServiceAMock::Test"); }

}  // namespace Modules::General::Samples
