#pragma once

#include "core/contracts/analytics/IEventLogger.h"

namespace Modules::General::Abstraction {

// The analytics hub that every subsystem calls: untyped sends reach every back-end, typed ones the
// back-ends of the given classes.
class IAnalyticsManager : public virtual IEventLogger,
                          public virtual ITypedEventLogger,
                          public virtual IMultipleTypedEventLogger,
                          public virtual IConversionEventLogger,
                          public virtual ITypedConversionEventLogger,
                          public virtual IImpressionEventLogger,
                          public virtual ITypedImpressionEventLogger,
                          public virtual IUserPropertySetter,
                          public virtual ITypedUserPropertySetter,
                          public virtual IMultipleTypedUserPropertySetter {};

MODULES_INTERFACE(IAnalyticsManager, "Modules.General.Abstraction.IAnalyticsManager",
                  .Bases<IEventLogger, ITypedEventLogger, IMultipleTypedEventLogger, IConversionEventLogger,
                         ITypedConversionEventLogger, IImpressionEventLogger, ITypedImpressionEventLogger,
                         IUserPropertySetter, ITypedUserPropertySetter, IMultipleTypedUserPropertySetter>())

}  // namespace Modules::General::Abstraction
