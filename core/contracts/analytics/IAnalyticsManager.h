/*
 * Joins ten narrow logging interfaces into one hub type and adds no operations of its own. The
 * first argument selects the route: an event name alone goes to all back-ends, a Type in front
 * addresses one class, and a list of types addresses several. Lists are accepted for plain events
 * and user properties, but not for conversion or impression events. The using declarations are
 * needed because a name found in several bases is ambiguous, even when the parameter lists differ.
 */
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
                          public virtual IMultipleTypedUserPropertySetter {
public:
    // One overload set per operation, callable through the hub's own interface.
    using IEventLogger::SendEvent;
    using ITypedEventLogger::SendEvent;
    using IMultipleTypedEventLogger::SendEvent;
    using IConversionEventLogger::SendConversionEvent;
    using ITypedConversionEventLogger::SendConversionEvent;
    using IImpressionEventLogger::SendImpressionEvent;
    using ITypedImpressionEventLogger::SendImpressionEvent;
    using IUserPropertySetter::SetUserProperty;
    using ITypedUserPropertySetter::SetUserProperty;
    using IMultipleTypedUserPropertySetter::SetUserProperty;
};

// Repeats the ten bases of the class by hand, so a base added to the class has to be added here as
// well.
MODULES_INTERFACE(IAnalyticsManager, "Modules.General.Abstraction.IAnalyticsManager",
                  .Bases<IEventLogger, ITypedEventLogger, IMultipleTypedEventLogger, IConversionEventLogger,
                         ITypedConversionEventLogger, IImpressionEventLogger, ITypedImpressionEventLogger,
                         IUserPropertySetter, ITypedUserPropertySetter, IMultipleTypedUserPropertySetter>())

}  // namespace Modules::General::Abstraction
