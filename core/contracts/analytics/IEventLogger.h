#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/system/Type.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// Parameters of an analytics event: text values by name.
using EventParameters = std::map<std::string, std::string>;
// Parameters of a conversion event: values of any JSON kind by name.
using ConversionEventParameters = std::map<std::string, nlohmann::json>;
// The back-end classes an addressed send goes to.
using AnalyticsServiceTypes = std::vector<const Type*>;

// Sends an event to every analytics back-end. No parameters is the empty map.
class IEventLogger {
public:
    virtual ~IEventLogger() = default;
    virtual void SendEvent(const std::string& eventName, const EventParameters& parameters) = 0;
};

// Sends an event to the back-end of one class only.
class ITypedEventLogger {
public:
    virtual ~ITypedEventLogger() = default;
    virtual void SendEvent(const Type& type, const std::string& eventName, const EventParameters& parameters) = 0;
};

// Sends an event to the back-ends of the given classes.
class IMultipleTypedEventLogger {
public:
    virtual ~IMultipleTypedEventLogger() = default;
    virtual void SendEvent(const AnalyticsServiceTypes& types, const std::string& eventName,
                           const EventParameters& parameters) = 0;
};

class IConversionEventLogger {
public:
    virtual ~IConversionEventLogger() = default;
    virtual void SendConversionEvent(const std::string& eventName, const ConversionEventParameters& parameters) = 0;
};

class ITypedConversionEventLogger {
public:
    virtual ~ITypedConversionEventLogger() = default;
    virtual void SendConversionEvent(const Type& type, const std::string& eventName,
                                     const ConversionEventParameters& parameters) = 0;
};

// `impressionJsonData` is the ad revenue record as JSON text, `revenue` that impression's revenue,
// `sessionId` the analytics hub's session identifier.
class IImpressionEventLogger {
public:
    virtual ~IImpressionEventLogger() = default;
    virtual void SendImpressionEvent(const std::string& eventName, const std::string& impressionJsonData,
                                     const std::string& adIdentifier, float revenue, const std::string& sessionId) = 0;
};

class ITypedImpressionEventLogger {
public:
    virtual ~ITypedImpressionEventLogger() = default;
    virtual void SendImpressionEvent(const Type& type, const std::string& eventName,
                                     const std::string& impressionJsonData, const std::string& adIdentifier,
                                     float revenue, const std::string& sessionId) = 0;
};

class IUserPropertySetter {
public:
    virtual ~IUserPropertySetter() = default;
    virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) = 0;
};

class ITypedUserPropertySetter {
public:
    virtual ~ITypedUserPropertySetter() = default;
    virtual void SetUserProperty(const Type& type, const std::string& propertyName,
                                 const std::string& propertyValue) = 0;
};

class IMultipleTypedUserPropertySetter {
public:
    virtual ~IMultipleTypedUserPropertySetter() = default;
    virtual void SetUserProperty(const AnalyticsServiceTypes& types, const std::string& propertyName,
                                 const std::string& propertyValue) = 0;
};

MODULES_INTERFACE(IEventLogger, "Modules.General.Abstraction.IEventLogger")
MODULES_INTERFACE(ITypedEventLogger, "Modules.General.Abstraction.ITypedEventLogger")
MODULES_INTERFACE(IMultipleTypedEventLogger, "Modules.General.Abstraction.IMultipleTypedEventLogger")
MODULES_INTERFACE(IConversionEventLogger, "Modules.General.Abstraction.IConversionEventLogger")
MODULES_INTERFACE(ITypedConversionEventLogger, "Modules.General.Abstraction.ITypedConversionEventLogger")
MODULES_INTERFACE(IImpressionEventLogger, "Modules.General.Abstraction.IImpressionEventLogger")
MODULES_INTERFACE(ITypedImpressionEventLogger, "Modules.General.Abstraction.ITypedImpressionEventLogger")
MODULES_INTERFACE(IUserPropertySetter, "Modules.General.Abstraction.IUserPropertySetter")
MODULES_INTERFACE(ITypedUserPropertySetter, "Modules.General.Abstraction.ITypedUserPropertySetter")
MODULES_INTERFACE(IMultipleTypedUserPropertySetter, "Modules.General.Abstraction.IMultipleTypedUserPropertySetter")

}  // namespace Modules::General::Abstraction
