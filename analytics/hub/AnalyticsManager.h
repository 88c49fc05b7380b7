#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "analytics/hub/CachedRecords.h"
#include "core/contracts/analytics/IAnalyticsManager.h"
#include "core/contracts/analytics/IAnalyticsProcessor.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Analytics {

// The one entry for analytics. Until the processor is bound it holds every call in one of four lists
// (events, conversion events, impression events, user properties), each kept in the preference store
// under its key and read back at creation, so calls of a run that ended early reach the back-ends in a
// later run. Once the processor is bound, the first call of a kind hands on everything held of that kind,
// oldest first, then the call itself. The kinds are independent.
//
// Calls may come from any thread (the session end arrives on the native visibility thread): one lock
// serialises them, and the back-ends move their own work to worker tasks. A list holds at most
// MaxHeldRecords calls; beyond that the oldest are dropped, and the count is logged once per run and kind.
// Nothing a back-end throws reaches the caller.
class AnalyticsManager : public General::Abstraction::IAnalyticsManager {
public:
    static constexpr const char* AnalyticsEventCache = "analytics_event_cache";
    static constexpr const char* AnalyticsConversionEventCache = "analytics_conversion_event_cache";
    static constexpr const char* AnalyticsImpressionEventCache = "analytics_impression_event_cache";
    static constexpr const char* AnalyticsPropertyCache = "analytics_property_cache";
    static constexpr std::size_t MaxHeldRecords = 1000;

    using Processor = std::shared_ptr<General::Abstraction::IAnalyticsProcessor>;
    // Answers the bound processor, or empty while none is bound.
    using ProcessorSource = std::function<Processor()>;

    // Reads the held lists; the processor is the one the global container binds.
    AnalyticsManager();
    explicit AnalyticsManager(ProcessorSource processorSource);

    // The hub: the one set, else the one the global container binds (asked again while it has none).
    static std::shared_ptr<General::Abstraction::IAnalyticsManager> Instance();
    // Replaces the kept hub (empty forgets it); for tests and for a start-up that makes its own.
    static void SetInstance(std::shared_ptr<General::Abstraction::IAnalyticsManager> hub);

    // Registers a back-end class so that held records naming it can be read back.
    static void RegisterBackEndType(const General::Type& type);

    using Types = General::Abstraction::AnalyticsServiceTypes;
    using EventParameters = General::Abstraction::EventParameters;
    using ConversionEventParameters = General::Abstraction::ConversionEventParameters;

    void SendEvent(const std::string& eventName, const EventParameters& parameters) override;
    void SendEvent(const General::Type& type, const std::string& eventName, const EventParameters& parameters) override;
    void SendEvent(const Types& types, const std::string& eventName, const EventParameters& parameters) override;
    void SendConversionEvent(const std::string& eventName, const ConversionEventParameters& parameters) override;
    void SendConversionEvent(const General::Type& type, const std::string& eventName,
                             const ConversionEventParameters& parameters) override;
    void SendImpressionEvent(const std::string& eventName, const std::string& impressionJsonData,
                             const std::string& adIdentifier, float revenue, const std::string& sessionId) override;
    void SendImpressionEvent(const General::Type& type, const std::string& eventName,
                             const std::string& impressionJsonData, const std::string& adIdentifier, float revenue,
                             const std::string& sessionId) override;
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
    void SetUserProperty(const General::Type& type, const std::string& propertyName,
                         const std::string& propertyValue) override;
    void SetUserProperty(const Types& types, const std::string& propertyName, const std::string& propertyValue) override;

    // Held calls of each kind.
    std::size_t HeldEvents() const;
    std::size_t HeldConversionEvents() const;
    std::size_t HeldImpressionEvents() const;
    std::size_t HeldUserProperties() const;

    template <class Record>
    struct HeldList {
        const char* key;
        std::deque<Record> records;
        std::deque<std::string> texts;  // each record's stored JSON, so a write only joins them
        std::size_t dropped = 0;
        bool dropLogged = false;
    };

private:
    Processor BoundProcessor();
    template <class Record>
    void Hold(HeldList<Record>& list, Record record);
    template <class Record, class Deliver>
    void Replay(HeldList<Record>& list, Deliver&& deliver);
    template <class Record>
    void Call(HeldList<Record>& list, Record record, const char* what);
    template <class F>
    void Forward(const char* what, F&& call);

    ProcessorSource processorSource_;
    mutable std::recursive_mutex mutex_;
    HeldList<CachedEvent> cachedEvents_{AnalyticsEventCache, {}};
    HeldList<CachedConversionEvent> cachedConversionEvents_{AnalyticsConversionEventCache, {}};
    HeldList<CachedImpressionEvent> cachedImpressionEvents_{AnalyticsImpressionEventCache, {}};
    HeldList<CachedUserProperty> cachedUserProperties_{AnalyticsPropertyCache, {}};
};

MODULES_TYPE(AnalyticsManager, "Modules.Analytics.AnalyticsManager",
             .Bases<General::Abstraction::IAnalyticsManager>()
             .Attribute(General::InitQueueServiceAttribute::Of<General::Abstraction::IAnalyticsManager>(-999)))

}  // namespace Modules::Analytics
