/*
 * Decides for each module whether its listed events are dropped on this installation, and answers
 * queries about that. Start loads the stored decisions, then SetupSampling takes the lists and
 * percentages from the A/B service, reuses a stored decision or draws a new one, and saves. The
 * decisions live in the stored record, so they hold across starts; the maps used by the queries
 * are rebuilt on each setup. A module without a decision counts as not blocked.
 */
#include "analytics/abtest/SamplingService.h"

#include "analytics/abtest/AbTestManifest.h"
#include "core/ioc/IServiceContainer.h"
#include "core/startup/Services.h"
#include "core/state/DataStateService.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"
#include "engine/os/Random.h"

namespace Modules::AbTest {

using nlohmann::json;
namespace Abs = General::Abstraction;

// An undecided module is written as null, not false. FromText leaves the value unset for null, so
// the module is still drawn later, while a stored false stands as a decision.
json SamplingService::SamplingServiceStorage::ToJson() const {
    json modules = json::object();
    for (const auto& [name, datum] : DataPerModule)
        modules[name] = {{"EventSamplingData", datum.EventSamplingData},
                         {"IsEventSamplingEnabled",
                          datum.IsEventSamplingEnabled ? json(*datum.IsEventSamplingEnabled) : json(nullptr)}};
    return {{"IsEventSamplingMigrated", IsEventSamplingMigrated}, {"DataPerModule", modules}};
}

// Empty or unreadable text gives a fresh record, which means that all modules are drawn again.
// Within a readable one, a member of the wrong type is skipped by itself and the rest is kept.
SamplingService::SamplingServiceStorage SamplingService::SamplingServiceStorage::FromText(const std::string& text) {
    SamplingServiceStorage storage;
    if (text.empty()) return storage;
    std::string why;
    auto root = loom::ParseOutsideJson(text, {}, &why);
    if (!root || !root->is_object()) {
        loom::Log::Error("[SamplingService] Stored sampling decisions unreadable (" +
                         (root ? std::string("not an object") : why) + "); starting afresh.");
        return storage;
    }
    if (auto it = root->find("IsEventSamplingMigrated"); it != root->end() && it->is_boolean())
        storage.IsEventSamplingMigrated = it->get<bool>();
    if (auto modules = root->find("DataPerModule"); modules != root->end() && modules->is_object()) {
        for (auto it = modules->begin(); it != modules->end(); ++it) {
            if (!it->is_object()) continue;
            SamplingServiceStorageDatum datum;
            if (auto list = it->find("EventSamplingData"); list != it->end() && list->is_array())
                for (const auto& name : *list)
                    if (name.is_string()) datum.EventSamplingData.push_back(name.get<std::string>());
            if (auto enabled = it->find("IsEventSamplingEnabled"); enabled != it->end() && enabled->is_boolean())
                datum.IsEventSamplingEnabled = enabled->get<bool>();
            storage.DataPerModule[it.key()] = std::move(datum);
        }
    }
    return storage;
}

namespace {
// The queue's container answers first (it is the global one in the game); the global services after.
template <class T>
std::shared_ptr<T> FromQueue(General::Ioc::IServiceContainer& container) {
    // An exception from the container becomes null, so the caller can go on to the global
    // services.
    try {
        return container.GetService<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}
}  // namespace

void SamplingService::InitializeService(General::Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                                        ErrorCallback onErrorCallback) {
    std::shared_ptr<Abs::IEventLogger> hub = FromQueue<Abs::IAnalyticsManager>(container);
    if (!hub) hub = General::Services::AnalyticsManager();
    std::shared_ptr<General::IDataStateService> data = General::DataStateService::Instance();
    std::shared_ptr<Abs::IAbTestService> abTest = FromQueue<Abs::IAbTestService>(container);
    if (!abTest) abTest = General::Services::AbTestService();
    // Start runs only when all three services exist. It receives copies of the pointers, so the
    // test on the next line still tells a missing service from a failure that Start has logged
    // itself.
    if (!hub || !data || !abTest || !Start(hub, abTest, data)) {
        if (!hub || !data || !abTest) loom::Log::Error("[SamplingService] The analytics hub, A/B service or data state is missing.");
        if (onErrorCallback) onErrorCallback(this, General::InitializationStatus::Failed);
        return;
    }
    if (onCompleteCallback) onCompleteCallback();
}

bool SamplingService::Start(std::shared_ptr<Abs::IEventLogger> eventLogger, std::shared_ptr<Abs::IAbTestService> abTest,
                            std::shared_ptr<General::IDataStateService> dataStorage) {
    eventLogger_ = std::move(eventLogger);
    abTest_ = std::move(abTest);
    dataStorage_ = std::move(dataStorage);
    // Must precede the setup, which would otherwise find no earlier decisions and draw each module
    // again.
    serviceStorage_ = SamplingServiceStorage::FromText(dataStorage_->Get<std::string>(StorageKey, ""));
    try {
        SetupSampling();
    } catch (const std::exception& error) {
        loom::Log::Error(std::string("[SamplingService] Sampling could not be set up: ") + error.what());
        // Setup may fail after some modules were decided. Clearing the map lets all events through
        // instead of blocking for only part of the modules.
        blockingEventsStatusPerModule_.clear();
        return false;
    }
    return true;
}

void SamplingService::SetupSampling() {
    samplingData_ = abTest_->GetTestData<Abs::ModulesSamplingAbTestData>();
    if (PopulateSamplingData()) Save();
    blockingEventsStatusPerModule_.clear();
    if (!samplingData_) return;
    // Each new decision is saved at once, so an exception at a later module does not lose the
    // earlier ones. The join event goes out only for a newly decided module that keeps its events,
    // so reused decisions send nothing.
    for (const auto& [module, data] : samplingData_->SamplingTestDataPerModule()) {
        const auto [blocking, decidedNow] =
            TryJoinEventsSamplingForModule(data, samplingData_->IsSamplingMigrationAllowed(), module);
        blockingEventsStatusPerModule_[module] = blocking;
        if (decidedNow) {
            if (!blocking) SendEventSamplingJoinedEvent(module);
            Save();
        }
    }
}

// The lists are kept twice: as vectors in their given order for FindBlockedEventsListForModule,
// and as sets for quick lookup in IsEventBlocked. The result says whether to save right away; in
// groups other than "hardcoded" new lists reach storage with the next save a decision causes.
bool SamplingService::PopulateSamplingData() {
    blockedEventsPerModule_.clear();
    blockedSets_.clear();
    if (!samplingData_) return false;
    for (const auto& [module, data] : samplingData_->SamplingTestDataPerModule()) {
        const auto& events = data.SamplingDropEvents();
        blockedEventsPerModule_[module] = events;
        blockedSets_[module] = std::unordered_set<std::string>(events.begin(), events.end());
        serviceStorage_.DataPerModule[module].EventSamplingData = events;
    }
    return abTest_->CurrentGroupName() == "hardcoded";
}

// Returns whether to block, and whether that was decided in this call. The caller saves a new
// decision.
std::pair<bool, bool> SamplingService::TryJoinEventsSamplingForModule(const Abs::SamplingAbTestData& data,
                                                                      bool migrationAllowed, const std::string& moduleName) {
    if (!samplingData_) return {false, false};
    SamplingServiceStorageDatum& datum = serviceStorage_.DataPerModule[moduleName];
    if (datum.IsEventSamplingEnabled) {
        // A stored "no" may be drawn again once if migration is allowed; a stored "yes" is final.
        // The flag belongs to the whole record, not to one module, and is saved before the draw,
        // so an interrupted start does not repeat the migration.
        if (migrationAllowed && !*datum.IsEventSamplingEnabled && !serviceStorage_.IsEventSamplingMigrated) {
            serviceStorage_.IsEventSamplingMigrated = true;
            Save();
        } else {
            return {*datum.IsEventSamplingEnabled, false};
        }
    }
    bool decision = false;
    // Zero percent settles on "no" without using a random number. A draw function, when set, takes
    // the place of the random source. With 30 percent, a draw of 29 blocks and a draw of 30 does
    // not.
    if (data.SamplingDropPercent() != 0) {
        const auto& draw = ::AbTest::ApiClient::V2::TestGroupDraw();
        const int r = draw ? draw() : loom::Random::Range(0, 100);
        decision = r < data.SamplingDropPercent();
    }
    datum.IsEventSamplingEnabled = decision;
    return {decision, true};
}

void SamplingService::SendEventSamplingJoinedEvent(const std::string& moduleName) {
    if (!eventLogger_) return;
    Abs::EventParameters parameters;
    parameters.insert_or_assign("module_name", moduleName);
    eventLogger_->SendEvent("analytics_join", parameters);
}

void SamplingService::Save() { dataStorage_->Set<std::string>(StorageKey, serviceStorage_.ToJson().dump()); }

bool SamplingService::IsBlockingEventsEnabledForModule(const std::string& moduleName) {
    auto it = blockingEventsStatusPerModule_.find(moduleName);
    return it != blockingEventsStatusPerModule_.end() && it->second;
}

// Gives the list whatever the module's decision is, so a filled list does not mean that its events
// are being dropped.
std::vector<std::string> SamplingService::FindBlockedEventsListForModule(const std::string& moduleName) {
    auto it = blockedEventsPerModule_.find(moduleName);
    return it != blockedEventsPerModule_.end() ? it->second : std::vector<std::string>{};
}

bool SamplingService::IsEventBlocked(const std::string& moduleName, const std::string& eventName) const {
    // Both conditions must hold: the module is blocking and the event is in its set. Using find
    // instead of the index operator keeps a query for an unknown module from adding an entry.
    auto decision = blockingEventsStatusPerModule_.find(moduleName);
    if (decision == blockingEventsStatusPerModule_.end() || !decision->second) return false;
    auto set = blockedSets_.find(moduleName);
    return set != blockedSets_.end() && set->second.count(eventName) > 0;
}

}  // namespace Modules::AbTest
