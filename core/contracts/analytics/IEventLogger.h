#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/system/Type.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// Values by name, kept in the order in which they were added (back-ends log parameters in that order).
// A name appears once: adding a name that is there replaces its value in place.
template <class V>
class OrderedMap {
public:
    using value_type = std::pair<std::string, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = typename std::vector<value_type>::iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& item : items) insert_or_assign(item.first, item.second);
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    void reserve(std::size_t n) { items_.reserve(n); }

    const_iterator find(std::string_view key) const {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& x) { return x.first == key; });
    }
    iterator find(std::string_view key) {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& x) { return x.first == key; });
    }
    bool contains(std::string_view key) const { return find(key) != end(); }
    // Appends the pair unless the name is there; true when appended.
    bool emplace(std::string key, V value) {
        if (contains(key)) return false;
        items_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    void insert_or_assign(std::string key, V value) {
        if (auto it = find(key); it != end()) {
            it->second = std::move(value);
            return;
        }
        items_.emplace_back(std::move(key), std::move(value));
    }
    V& operator[](std::string_view key) {
        if (auto it = find(key); it != end()) return it->second;
        return items_.emplace_back(std::string(key), V{}).second;
    }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> items_;
};

// Parameters of an analytics event: text values by name. No parameters is the empty map.
using EventParameters = OrderedMap<std::string>;
// Parameters of a conversion event: values of any JSON kind by name (null: an absent value).
using ConversionEventParameters = OrderedMap<nlohmann::json>;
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
