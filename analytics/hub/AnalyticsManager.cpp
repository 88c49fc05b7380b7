/*
 * Passes analytics calls to the bound processor, or keeps them in memory and in the preference
 * store until there is one. The public methods wrap their arguments in a record and go through
 * Call, which either uses Hold to queue and store it, or uses Replay to empty that kind's queue
 * before handing the new record on. Load refills the queues at construction, resolving stored
 * back-end names through the registered types. One recursive mutex guards the queues, while the
 * registered types have their own lock because they are shared by all hubs.
 */
#include "analytics/hub/AnalyticsManager.h"

#include <exception>
#include <map>
#include <utility>

#include "core/startup/Services.h"
#include "core/state/CustomPlayerPrefs.h"
#include "core/system/Event.h"
#include "engine/os/Log.h"

namespace Modules::Analytics {

using General::CustomPlayerPrefs;
using General::Type;
namespace Abs = General::Abstraction;

namespace {

constexpr const char* kPrefix = "[AnalyticsManager] ";

General::AtomicSharedPointer<Abs::IAnalyticsManager>& KeptInstance() {
    static General::AtomicSharedPointer<Abs::IAnalyticsManager> kept;
    return kept;
}

std::mutex& KnownTypesMutex() {
    static std::mutex mutex;
    return mutex;
}
// The transparent comparator lets a string_view be looked up without building a string. The map
// stores bare pointers, so registered types must stay alive.
std::map<std::string, const Type*, std::less<>>& KnownTypes() {
    static std::map<std::string, const Type*, std::less<>> types;
    return types;
}

// Types registered with the hub win over the shared registry. The lock covers only the map and is
// released before the registry is asked.
const Type* ResolveBackEnd(std::string_view fullName) {
    {
        std::lock_guard lock(KnownTypesMutex());
        auto& known = KnownTypes();
        if (auto it = known.find(fullName); it != known.end()) return it->second;
    }
    return General::TypeRegistry::Shared().Find(fullName);
}

// Fills a list from its stored text, building into locals so that an early return leaves the list
// empty. A record that names an unknown back-end is skipped alone, but one that is malformed in
// another way discards the whole list. The stored text is not changed here; a later Hold or Replay
// of this kind replaces or deletes it.
template <class Record>
void Load(AnalyticsManager::HeldList<Record>& list) {
    const std::string text = CustomPlayerPrefs::GetString(list.key);
    if (text.empty()) return;
    std::string why;
    auto json = CachedRecordsJson::ParseList(text, why);
    if (!json) {
        loom::Log::Error(std::string(kPrefix) + "held list '" + list.key + "' unreadable (" + why + "); starting empty");
        return;
    }
    std::deque<Record> records;
    std::size_t unknown = 0;
    std::string firstUnknown;
    for (const auto& item : *json) {
        // Declared inside the loop so that a name left by one record cannot make the next failure
        // look like an unknown back-end.
        std::string unknownType;
        auto record = CachedRecordsJson::FromJson<Record>(item, &ResolveBackEnd, why, unknownType);
        if (record) {
            records.push_back(std::move(*record));
            continue;
        }
        if (!unknownType.empty()) {
            if (unknown++ == 0) firstUnknown = unknownType;
            continue;
        }
        loom::Log::Error(std::string(kPrefix) + "held list '" + list.key + "' unreadable (" + why + "); starting empty");
        return;
    }
    if (unknown > 0)
        loom::Log::Error(std::string(kPrefix) + "held list '" + list.key + "': dropped " + std::to_string(unknown) +
                         " record(s) for an unknown back-end, first '" + firstUnknown + "'");
    std::deque<std::string> texts;
    for (const auto& record : records) texts.push_back(CachedRecordsJson::ToJson(record).dump());
    // Trims both deques by the same count from the front, since entry n of one must describe entry
    // n of the other. With 1003 readable records, over is 3 and the three oldest go. Setting
    // dropLogged keeps Hold from warning again about the same list.
    if (records.size() > AnalyticsManager::MaxHeldRecords) {
        const std::size_t over = records.size() - AnalyticsManager::MaxHeldRecords;
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(over));
        texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(over));
        list.dropped += over;
        list.dropLogged = true;
        loom::Log::Warning(std::string(kPrefix) + "held list '" + list.key + "' over " +
                           std::to_string(AnalyticsManager::MaxHeldRecords) + " records; dropped the " +
                           std::to_string(over) + " oldest");
    }
    list.records = std::move(records);
    list.texts = std::move(texts);
}

template <class Record>
void Write(const AnalyticsManager::HeldList<Record>& list) {
    // Reserves for two brackets and a comma per text, one comma more than needed: texts of 5 and 7
    // characters reserve 16 and use 15.
    std::size_t size = 2;
    for (const auto& text : list.texts) size += text.size() + 1;
    std::string array;
    array.reserve(size);
    array += '[';
    for (const auto& text : list.texts) {
        if (array.size() > 1) array += ',';
        array += text;
    }
    array += ']';
    CustomPlayerPrefs::SetString(list.key, array);
}

}  // namespace

AnalyticsManager::AnalyticsManager() : AnalyticsManager(ProcessorSource{}) {}

// Only the lists are read here; the processor source is first asked when a call arrives.
AnalyticsManager::AnalyticsManager(ProcessorSource processorSource) : processorSource_(std::move(processorSource)) {
    Load(cachedEvents_);
    Load(cachedConversionEvents_);
    Load(cachedImpressionEvents_);
    Load(cachedUserProperties_);
}

std::shared_ptr<Abs::IAnalyticsManager> AnalyticsManager::Instance() {
    if (auto kept = KeptInstance().load()) return kept;
    auto bound = General::Services::AnalyticsManager();
    if (bound) KeptInstance().store(bound);
    return bound;
}

void AnalyticsManager::SetInstance(std::shared_ptr<Abs::IAnalyticsManager> hub) { KeptInstance().store(std::move(hub)); }

void AnalyticsManager::RegisterBackEndType(const Type& type) {
    std::lock_guard lock(KnownTypesMutex());
    KnownTypes()[type.FullName()] = &type;
}

// Asked anew for each call and never cached, so a processor bound later is picked up by the next
// call.
AnalyticsManager::Processor AnalyticsManager::BoundProcessor() {
    return processorSource_ ? processorSource_() : General::Services::AnalyticsProcessor();
}

template <class Record>
void AnalyticsManager::Hold(HeldList<Record>& list, Record record) {
    // Lets another hub created in this process resolve the name when it reads the stored list.
    if (record.type) RegisterBackEndType(*record.type);
    // Serialised before the record is moved into the list on the next line.
    list.texts.push_back(CachedRecordsJson::ToJson(record).dump());
    list.records.push_back(std::move(record));
    // One removal is enough, because Load trims to the limit and each Hold adds a single record:
    // 1001 becomes 1000.
    if (list.records.size() > MaxHeldRecords) {
        list.records.pop_front();
        list.texts.pop_front();
        ++list.dropped;
        if (!list.dropLogged) {
            list.dropLogged = true;
            loom::Log::Warning(std::string(kPrefix) + "held list '" + list.key + "' is full (" +
                               std::to_string(MaxHeldRecords) + " records); the oldest are dropped from now on");
        }
    }
    Write(list);
}

// Runs the call at once on the caller's thread and logs whatever it throws, so one failing record
// does not stop the replay or the call that follows it.
template <class F>
void AnalyticsManager::Forward(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        loom::Log::Error(std::string(kPrefix) + what + " failed: " + error.what());
    } catch (...) {
        loom::Log::Error(std::string(kPrefix) + what + " failed");
    }
}

// Each record leaves the list as it is handed on, so a failure never sends it twice; the key goes when
// the list is empty (with a save of the store).
template <class Record, class Deliver>
void AnalyticsManager::Replay(HeldList<Record>& list, Deliver&& deliver) {
    // Takes the front afresh each round and keeps no iterator. A back-end that calls the hub again
    // on this thread can therefore drain the same list from inside the delivery, and this loop
    // then simply ends.
    while (!list.records.empty()) {
        Record record = std::move(list.records.front());
        list.records.pop_front();
        list.texts.pop_front();
        Forward("delivering a held call", [&] { deliver(record); });
    }
    CustomPlayerPrefs::DeleteKey(list.key);
}

namespace {

// Hands one call (held or new) to the processor: an addressed one to its back-end, else to all.
void HandOn(Abs::IAnalyticsProcessor& p, const CachedEvent& r) {
    if (r.type) p.SendEvent(*r.type, r.eventName, r.parameters);
    else p.SendEvent(r.eventName, r.parameters);
}
void HandOn(Abs::IAnalyticsProcessor& p, const CachedConversionEvent& r) {
    if (r.type) p.SendConversionEvent(*r.type, r.eventName, r.parameters);
    else p.SendConversionEvent(r.eventName, r.parameters);
}
void HandOn(Abs::IAnalyticsProcessor& p, const CachedImpressionEvent& r) {
    if (r.type) p.SendImpressionEvent(*r.type, r.eventName, r.impressionJsonData, r.adIdentifier, r.revenue, r.sessionId);
    else p.SendImpressionEvent(r.eventName, r.impressionJsonData, r.adIdentifier, r.revenue, r.sessionId);
}
void HandOn(Abs::IAnalyticsProcessor& p, const CachedUserProperty& r) {
    if (r.type) p.SetUserProperty(*r.type, r.name, r.value);
    else p.SetUserProperty(r.name, r.value);
}

}  // namespace

// Holds the call while no processor is bound; else hands on what is held of its kind (an addressed call
// always does, so its key goes even with nothing held), then the call.
template <class Record>
void AnalyticsManager::Call(HeldList<Record>& list, Record record, const char* what) {
    // Held through delivery as well, so calls from other threads cannot slip between the held
    // records and the new one. It must be recursive, or a back-end calling the hub on this thread
    // would deadlock.
    std::lock_guard lock(mutex_);
    auto processor = BoundProcessor();
    if (!processor) return Hold(list, std::move(record));
    // With A and B held, a new call C arrives as A, B, C. Replay comes first to keep that order.
    if (record.type || !list.records.empty()) Replay(list, [&](const Record& held) { HandOn(*processor, held); });
    Forward(what, [&] { HandOn(*processor, record); });
}

void AnalyticsManager::SendEvent(const std::string& eventName, const EventParameters& parameters) {
    // A null type marks a record for all back-ends.
    Call(cachedEvents_, CachedEvent{nullptr, eventName, parameters}, "an event");
}

void AnalyticsManager::SendEvent(const Type& type, const std::string& eventName, const EventParameters& parameters) {
    Call(cachedEvents_, CachedEvent{&type, eventName, parameters}, "an event");
}

// Makes a separate call per type, so while nothing is bound each one takes its own place in the
// held list. Null entries must be skipped, since a record without a type would go to every
// back-end; an empty list sends nothing.
void AnalyticsManager::SendEvent(const Types& types, const std::string& eventName, const EventParameters& parameters) {
    for (const Type* type : types)
        if (type) SendEvent(*type, eventName, parameters);
}

void AnalyticsManager::SendConversionEvent(const std::string& eventName, const ConversionEventParameters& parameters) {
    Call(cachedConversionEvents_, CachedConversionEvent{nullptr, eventName, parameters}, "a conversion event");
}

void AnalyticsManager::SendConversionEvent(const Type& type, const std::string& eventName,
                                           const ConversionEventParameters& parameters) {
    Call(cachedConversionEvents_, CachedConversionEvent{&type, eventName, parameters}, "a conversion event");
}

void AnalyticsManager::SendImpressionEvent(const std::string& eventName, const std::string& impressionJsonData,
                                           const std::string& adIdentifier, float revenue,
                                           const std::string& sessionId) {
    Call(cachedImpressionEvents_,
         CachedImpressionEvent{nullptr, eventName, impressionJsonData, adIdentifier, revenue, sessionId},
         "an impression event");
}

void AnalyticsManager::SendImpressionEvent(const Type& type, const std::string& eventName,
                                           const std::string& impressionJsonData, const std::string& adIdentifier,
                                           float revenue, const std::string& sessionId) {
    Call(cachedImpressionEvents_,
         CachedImpressionEvent{&type, eventName, impressionJsonData, adIdentifier, revenue, sessionId},
         "an impression event");
}

// Properties held earlier go out with the next property call, not with the next event, so an event
// can reach the back-ends before them.
void AnalyticsManager::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
    Call(cachedUserProperties_, CachedUserProperty{nullptr, propertyName, propertyValue}, "a user property");
}

void AnalyticsManager::SetUserProperty(const Type& type, const std::string& propertyName,
                                       const std::string& propertyValue) {
    Call(cachedUserProperties_, CachedUserProperty{&type, propertyName, propertyValue}, "a user property");
}

void AnalyticsManager::SetUserProperty(const Types& types, const std::string& propertyName,
                                       const std::string& propertyValue) {
    for (const Type* type : types)
        if (type) SetUserProperty(*type, propertyName, propertyValue);
}

// Counts records read back at construction as well as those held since, addressed or not.
std::size_t AnalyticsManager::HeldEvents() const {
    std::lock_guard lock(mutex_);
    return cachedEvents_.records.size();
}
std::size_t AnalyticsManager::HeldConversionEvents() const {
    std::lock_guard lock(mutex_);
    return cachedConversionEvents_.records.size();
}
std::size_t AnalyticsManager::HeldImpressionEvents() const {
    std::lock_guard lock(mutex_);
    return cachedImpressionEvents_.records.size();
}
std::size_t AnalyticsManager::HeldUserProperties() const {
    std::lock_guard lock(mutex_);
    return cachedUserProperties_.records.size();
}

}  // namespace Modules::Analytics
