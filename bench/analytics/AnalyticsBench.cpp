// Analytics benches: holding and replaying hub calls, one event through the processor to two back-ends,
// and one line of a local SDK sink. Everything is written into a temporary data folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/hub/AnalyticsManager.h"
#include "analytics/processor/AnalyticsProcessor.h"
#include "analytics/sinks/JsonlSink.h"
#include "analytics/sinks/WorkerTasks.h"
#include "core/contracts/analytics/IEventsSamplingService.h"
#include "core/runtime/Scheduler.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/Preferences.h"
#include "platform/kiln/PersistentStorage.h"

namespace bench_analytics {

namespace Abs = Modules::General::Abstraction;
using Modules::Analytics::AnalyticsManager;
using Modules::General::InitializationStatus;

// A processor that takes every call and does nothing with it.
class NullProcessor : public Abs::IAnalyticsProcessor {
public:
    InitializedEvent& OnInitialized() override { return initialized_; }
    void Initialize(const std::vector<std::shared_ptr<Abs::IAnalyticsService>>&) override {}
    std::shared_ptr<Abs::IAnalyticsService> GetServiceByType(const Modules::General::Type&) override { return nullptr; }
    void SendEvent(const std::string&, const Abs::EventParameters&) override { ++calls; }
    void SendEvent(const Modules::General::Type&, const std::string&, const Abs::EventParameters&) override { ++calls; }
    void SendConversionEvent(const std::string&, const Abs::ConversionEventParameters&) override {}
    void SendConversionEvent(const Modules::General::Type&, const std::string&, const Abs::ConversionEventParameters&) override {}
    void SendImpressionEvent(const std::string&, const std::string&, const std::string&, float, const std::string&) override {}
    void SendImpressionEvent(const Modules::General::Type&, const std::string&, const std::string&, const std::string&,
                             float, const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserProperty(const Modules::General::Type&, const std::string&, const std::string&) override {}
    long calls = 0;

private:
    InitializedEvent initialized_;
};

// A back-end that, like the real ones, hands each event to a worker task with a copy of its parameters.
class WorkerBackEnd : public Abs::IAnalyticsService {
public:
    bool IsAsyncWorkAvailable() const override { return true; }
    void SetDeviceId(const std::string&) override {}
    void SetInstallData(const Abs::InstallData&) override {}
    ServiceInitializedEvent& OnServiceInitialized() override { return initialized_; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    void Initialize() override { initialized_(this, InitializationStatus::Success); }
    void SendEvent(const std::string& name, const Abs::EventParameters& parameters) override {
        Modules::Analytics::WorkerTasks::Run([name, parameters] { benchmark::DoNotOptimize(name.size() + parameters.size()); });
    }
    void SendConversionEvent(const std::string&, const Abs::ConversionEventParameters&) override {}
    void SendImpressionEvent(const std::string&, const std::string&, const std::string&, float, const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}

private:
    ServiceInitializedEvent initialized_;
};
struct BenchFirebase : WorkerBackEnd {};
struct BenchAdjust : WorkerBackEnd {};
MODULES_TYPE(BenchFirebase, "Bench.Firebase")
MODULES_TYPE(BenchAdjust, "Bench.Adjust")

// Blocks a few events for the first back-end, as the sampling settings do.
class BenchSampling : public Abs::IEventsSamplingService {
public:
    bool IsBlockingEventsEnabledForModule(const std::string& module) override { return module == "Bench.Firebase"; }
    std::vector<std::string> FindBlockedEventsListForModule(const std::string&) override {
        return {"max_rv_request", "max_rv_answer", "level_start"};
    }
};

struct Folder {
    Folder() { loom::Preferences::Reload(); }
    ~Folder() { loom::Preferences::Reload(); }
    loom::LogCapture quiet;
    loom::ScopedDataFolder data;
};

const Abs::EventParameters kParameters{{"unit_id", "unit-1"}, {"session_id", "63900000000000.00000000000000000"},
                                       {"ad_counter", "3"}, {"eventId", "123"}};

}  // namespace bench_analytics

using namespace bench_analytics;

// One call held while `range(0)` are held: append (the oldest dropped at the cap), rewrite the list into
// the preference store, no save.
static void BM_HubHoldEvent(benchmark::State& state) {
    Folder folder;
    AnalyticsManager hub([] { return AnalyticsManager::Processor(); });
    for (long i = 0; i < state.range(0); ++i) hub.SendEvent("max_rv_request", kParameters);
    for (auto _ : state) hub.SendEvent("max_rv_request", kParameters);
    state.counters["held"] = static_cast<double>(hub.HeldEvents());
}
BENCHMARK(BM_HubHoldEvent)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The first call after binding hands on `range(0)` held events, then deletes the key (with a save).
static void BM_HubReplay(benchmark::State& state) {
    Folder folder;
    auto processor = std::make_shared<NullProcessor>();
    std::string held;
    {
        AnalyticsManager holding([] { return AnalyticsManager::Processor(); });
        for (long i = 0; i < state.range(0); ++i) holding.SendEvent("max_rv_request", kParameters);
        held = loom::Preferences::GetString(AnalyticsManager::AnalyticsEventCache);
    }
    for (auto _ : state) {
        state.PauseTiming();
        loom::Preferences::SetString(AnalyticsManager::AnalyticsEventCache, held);
        AnalyticsManager hub([processor] { return processor; });  // a later run, bound
        state.ResumeTiming();
        hub.SendEvent("now", {});
    }
    state.counters["delivered"] = static_cast<double>(processor->calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HubReplay)->Arg(1000)->Unit(benchmark::kMillisecond);

// One event from the bound hub through the processor's filter to two back-ends that each hand it to a
// worker task: what the caller pays.
static void BM_ProcessorSendEvent(benchmark::State& state) {
    Folder folder;
    Modules::Kiln::PersistentStorage::SetBackend(nullptr);
    auto scheduler = std::make_shared<Modules::General::Scheduler>(false);
    auto processor = std::make_shared<Modules::Analytics::AnalyticsProcessor>();
    processor->SetScheduler(scheduler);
    processor->SetTrackersStart([] {});
    auto sampling = std::make_shared<BenchSampling>();
    processor->SetSamplingSource([sampling] { return sampling; });
    processor->Initialize({std::make_shared<BenchFirebase>(), std::make_shared<BenchAdjust>()});
    scheduler->Update(0.016f, 0.016f);
    AnalyticsManager hub([processor] { return processor; });
    for (auto _ : state) hub.SendEvent("max_rv_show", kParameters);
    Modules::Analytics::WorkerTasks::WaitIdle();
    state.counters["backends"] = static_cast<double>(processor->StartedServices().size());
}
BENCHMARK(BM_ProcessorSendEvent)->Unit(benchmark::kMicrosecond);

// One line of the Firebase stand-in's sink, as a worker task writes it.
static void BM_SinkAppendLine(benchmark::State& state) {
    Folder folder;
    Modules::Analytics::JsonlSink sink("analytics/bench.jsonl");
    nlohmann::ordered_json line{{"op", "log_event"},
                                {"name", "max_rv_show"},
                                {"params", nlohmann::ordered_json::array()},
                                {"user_id", "0123456789abcdef0123456789abcdef01234567"},
                                {"consent", true},
                                {"time", "2026-12-27T01:17:27.123Z"}};
    for (const auto& [key, value] : kParameters)
        line["params"].push_back({{"name", key}, {"type", "string"}, {"value", value}});
    for (auto _ : state) benchmark::DoNotOptimize(sink.Append(line));
}
BENCHMARK(BM_SinkAppendLine)->Unit(benchmark::kMicrosecond);
