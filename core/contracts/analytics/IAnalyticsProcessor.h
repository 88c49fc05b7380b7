/*
 * Stands between the analytics hub and the back-ends it was given. Initialize receives the
 * back-ends as shared pointers, and later sends go either to all of them or to the one whose class
 * is named. No operation takes a list of classes, so a caller with several targets has to send
 * once for each. The processor is also an IInitializationResultNotifier, which ties it to the
 * startup code.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/contracts/analytics/IAnalyticsService.h"
#include "core/contracts/analytics/IEventLogger.h"
#include "core/startup/IInitializationResultNotifier.h"

namespace Modules::General::Abstraction {

// Fans the hub's events out to the started analytics back-ends.
class IAnalyticsProcessor : public virtual IInitializationResultNotifier,
                            public virtual IEventLogger,
                            public virtual ITypedEventLogger,
                            public virtual IConversionEventLogger,
                            public virtual ITypedConversionEventLogger,
                            public virtual IImpressionEventLogger,
                            public virtual ITypedImpressionEventLogger,
                            public virtual IUserPropertySetter,
                            public virtual ITypedUserPropertySetter {
public:
    using IEventLogger::SendEvent;
    using ITypedEventLogger::SendEvent;
    using IConversionEventLogger::SendConversionEvent;
    using ITypedConversionEventLogger::SendConversionEvent;
    using IImpressionEventLogger::SendImpressionEvent;
    using ITypedImpressionEventLogger::SendImpressionEvent;
    using IUserPropertySetter::SetUserProperty;
    using ITypedUserPropertySetter::SetUserProperty;

    // Starts the back-ends.
    virtual void Initialize(const std::vector<std::shared_ptr<IAnalyticsService>>& analyticsServices) = 0;

    // The started back-end of class T, or empty.
    template <class T>
    std::shared_ptr<T> GetService() {
        // A template cannot be virtual, so the lookup goes through the virtual GetServiceByType
        // and the result is cast back to T. Casting an empty pointer gives an empty pointer, so a
        // failed lookup needs no check here, but the caller must test the result. A found service
        // shares ownership with the original pointer.
        return std::dynamic_pointer_cast<T>(GetServiceByType(TypeOf<T>()));
    }
    // The started back-end whose class is `type`, or empty.
    virtual std::shared_ptr<IAnalyticsService> GetServiceByType(const Type& type) = 0;
};

MODULES_INTERFACE(IAnalyticsProcessor, "Modules.General.Abstraction.IAnalyticsProcessor",
                  .Bases<IInitializationResultNotifier, IEventLogger, ITypedEventLogger, IConversionEventLogger,
                         ITypedConversionEventLogger, IImpressionEventLogger, ITypedImpressionEventLogger,
                         IUserPropertySetter, ITypedUserPropertySetter>())

}  // namespace Modules::General::Abstraction
