/*
 * Decides from A/B test data whether start-up may go on, and answers through one of the two
 * callbacks before it returns. Only data that is present and says the application is disabled
 * blocks the run.
 */
#include "core/startup/RemoteAvailabilityService.h"

#include "core/contracts/abtest/IAbTestService.h"
#include "core/contracts/testdata/RemoteAvailabilityAbTestData.h"
#include "core/helpers/CustomDebug.h"
#include "core/ioc/IServiceContainer.h"
#include "core/startup/Services.h"

namespace Modules::General {

void RemoteAvailabilityService::InitializeService(Ioc::IServiceContainer& container,
                                                  CompleteCallback onCompleteCallback,
                                                  ErrorCallback onErrorCallback) {
    if (auto abTestService = container.GetService<Abstraction::IAbTestService>()) {
        auto data = abTestService->GetTestData<Abstraction::RemoteAvailabilityAbTestData>();
        // Missing test data counts as permission, just like a missing A/B service.
        if (data && !data->IsApplicationEnabled()) {
            if (auto popups = Services::SystemPopupService())
                popups->ShowPopupWithoutButtons("Error", "Sorry, this game is unavailable in your country");
            CustomDebug::LogError("Application is not allowed to run");
            if (onErrorCallback) onErrorCallback(this, InitializationStatus::Failed);
            // Leaving here keeps the complete callback from being called after the error callback.
            return;
        }
    }
    CustomDebug::Log("Application is allowed to run");
    if (onCompleteCallback) onCompleteCallback();
}

}  // namespace Modules::General
