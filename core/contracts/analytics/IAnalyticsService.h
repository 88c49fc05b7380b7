/*
 * Combines startup, the untyped send operations and identity setup into the contract of a single
 * back-end. Typed sends are absent because the choice of target is made before a back-end is
 * called. Implementors supply the inherited operations as well as those declared here.
 */
#pragma once

#include <string>

#include "core/contracts/analytics/IEventLogger.h"
#include "core/contracts/analytics/InstallData.h"
#include "core/startup/IInitializable.h"

namespace Modules::General::Abstraction {

// One analytics back-end (one outside SDK).
class IAnalyticsService : public virtual IInitializable,
                          public virtual IEventLogger,
                          public virtual IConversionEventLogger,
                          public virtual IImpressionEventLogger,
                          public virtual IUserPropertySetter {
public:
    // True when the back-end sends on worker tasks.
    virtual bool IsAsyncWorkAvailable() const = 0;
    virtual void SetDeviceId(const std::string& userId) = 0;
    // Passes uid and date together, so a back-end never gets one without the other through this
    // call.
    virtual void SetInstallData(const InstallData& data) = 0;
};

MODULES_INTERFACE(IAnalyticsService, "Modules.General.Abstraction.IAnalyticsService",
                  .Bases<IInitializable, IEventLogger, IConversionEventLogger, IImpressionEventLogger,
                         IUserPropertySetter>())

}  // namespace Modules::General::Abstraction
