// A/B benches: a whole start against a loopback server, applying a large server manifest, one sampling
// lookup and the store page scan.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "analytics/abtest/AbTestManifest.h"
#include "analytics/abtest/AbTestService.h"
#include "analytics/abtest/AbTestServiceSettings.h"
#include "analytics/abtest/SamplingService.h"
#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/testdata/SamplingAbTestData.h"
#include "core/state/DataStateService.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/JsonLimits.h"
#include "platform/inappupdate/StoreVersion.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MainThreadPump.h"

namespace bench_abtest {

namespace Abs = Modules::General::Abstraction;
using nlohmann::json;

// The field names are also the keys used in the manifests below, so a renamed field must be
// renamed there too.
struct BenchData : public virtual Abs::IAbTestData {
    int Count = 0;
    std::string Name;
    std::vector<int> Levels;
    bool Enabled = false;
    MODULES_FIELDS(BenchData, Count, Name, Levels, Enabled)
};
MODULES_TYPE(BenchData, "Bench.BenchData", .Bases<Abs::IAbTestData>().Attribute(Abs::AbTestDataFieldsOf<BenchData>()))

// About 50 KB: a configuration of many members and three groups.
std::string LargeManifest() {
    // The first four keys match the fields of BenchData; the 2050 added ones match none and only
    // give the text its size: 1050 entries of 27 bytes and 1000 shorter ones, about 53 KB.
    json config = {{"Count", 5}, {"Name", "n"}, {"Levels", {1, 2, 3}}, {"Enabled", true}};
    for (int i = 0; i < 2050; ++i) config["member_" + std::to_string(i)] = "value_" + std::to_string(i);
    json groups = json::object();
    for (const char* g : {"A", "B", "C"}) groups[g] = {{"distributionPercent", 33}, {"Count", 7}, {"Name", g}};
    return json{{"config", {{"Version", "12"}, {"Data", config}}}, {"ab_test", {{"percent", 100}, {"data", groups}}}}.dump();
}

// Each pass goes the whole way from text to text: parse, build the model, turn it into a manifest,
// fill the seven objects and write both forms out again. Only the input text and the objects are
// made before the timed loop.
void BM_AbManifestApply(benchmark::State& state) {
    const std::string text = LargeManifest();
    std::vector<std::shared_ptr<BenchData>> objects;
    for (int i = 0; i < 7; ++i) objects.push_back(std::make_shared<BenchData>());
    for (auto _ : state) {
        auto root = loom::ParseOutsideJson(text);
        auto model = AbTest::ApiClient::V2::AbTestManifestModel::FromJson(*root);
        AbTest::ApiClient::V2::AbTestManifest manifest = model->ToManifest();
        for (auto& object : objects) {
            // All seven objects have the same type, which is the key of the map, so each goes into
            // a map of its own.
            AbTest::TestsDataMap one;
            one.Add(Modules::General::TypeOf<BenchData>(), object);
            manifest.PopulateTestsData(one);
        }
        std::string stored = json{{"ManifestVersion", "2.0"}, {"ManifestData", manifest.ToJson()}}.dump();
        std::string server = model->ToJson().dump();
        // Keeps the compiler from dropping the two strings, which nothing else reads.
        benchmark::DoNotOptimize(stored);
        benchmark::DoNotOptimize(server);
    }
    state.SetLabel(std::to_string(text.size() / 1024) + " KB server form, 7 objects");
}
BENCHMARK(BM_AbManifestApply)->Unit(benchmark::kMicrosecond);

// One service start, from Initialize to its completion on the main thread: the manifest fetched from a
// loopback server (a 200 reply of a few groups), the group drawn, 7 objects filled, both forms stored.
void BM_AbStartLoopback(benchmark::State& state) {
    loom::ScopedDataFolder folder;
    loom::LogCapture quiet;
    // This thread later pumps the queue in PumpUntil, so it is recorded as the main thread before
    // a service starts.
    loom::MainThreadQueue::RecordMainThread();
    loom::testing::LoopbackHttpServer server;
    json groups = json::object();
    for (const char* g : {"A", "B", "C"}) groups[g] = {{"distributionPercent", 34}, {"Count", 7}, {"Name", g}};
    const std::string body =
        json{{"config", {{"Version", "3"}, {"Data", {{"Count", 5}, {"Levels", {1, 2, 3}}}}}},
             {"ab_test", {{"percent", 100}, {"data", groups}}}}
            .dump();
    // The file name in the path must agree with the project name set below, or the request finds
    // no such reply.
    server.Respond("/android/tavolin.json", 200, body);
    std::vector<std::shared_ptr<Abs::IAbTestData>> objects;
    for (int i = 0; i < 7; ++i) objects.push_back(std::make_shared<BenchData>());
    for (auto _ : state) {
        state.PauseTiming();
        // Removes what the last pass stored, outside the timed part, so that every start begins
        // without a saved manifest or group.
        for (const char* key : {"ab_service_data_storage", "ab_test_manifest_storage"})
            Modules::General::DataStateService::Instance()->Remove(key);
        auto settings = std::make_shared<AbTest::ApiClient::V2::AbTestServiceSettings>();
        settings->SetEndpoint(server.BaseUrl());
        settings->SetProjectName("tavolin");
        settings->SetTestData(objects);
        auto service = std::make_shared<AbTest::AbTestService>();
        bool done = false;
        state.ResumeTiming();
        // The completion runs on this thread while PumpUntil pumps, so a plain bool captured by
        // reference is enough; it lives until the end of the pass.
        service->Initialize(settings, [&done] { done = true; });
        if (!loom::testing::PumpUntil([&] { return done; })) {
            state.SkipWithError("the start did not complete");
            break;
        }
        // A start can complete without a group from the server; this check keeps such a pass from
        // counting as a good result.
        if (service->CurrentGroupName() == "hardcoded") {
            state.SkipWithError("no group was drawn");
            break;
        }
    }
    state.SetLabel(std::to_string(body.size()) + " B reply, 7 objects");
}
// Real time is used because the start waits for the server's reply, and the CPU time of this
// thread would leave that wait out.
BENCHMARK(BM_AbStartLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SamplingFilterLookup(benchmark::State& state) {
    const auto& names = Abs::SamplingAbTestData::DefaultSamplingDropEvents();
    std::unordered_set<std::string> set(names.begin(), names.end());
    // Taken from the middle of the list itself, so the lookup is a hit each time; the list must
    // hold at least one name.
    const std::string probe = names[names.size() / 2];
    for (auto _ : state) benchmark::DoNotOptimize(set.count(probe));
    state.SetLabel(std::to_string(names.size()) + " names");
}
BENCHMARK(BM_SamplingFilterLookup);

void BM_StoreVersionScan(benchmark::State& state) {
    std::string page;
    while (page.size() < (std::size_t{1} << 20)) page += "<div>[[\"x\",[1.2,\"ab\"]] [[[\"1.2\"]]</div>";
    // The filler repeats similar brackets around the two-part "1.2", while the three-part
    // "2.10.300" stands once, at the very end, so a scan reaches it only after the full 1 MiB.
    page += R"([[["2.10.300"]])";
    for (auto _ : state) benchmark::DoNotOptimize(Modules::General::InAppUpdate::FindStoreVersion(page));
}
BENCHMARK(BM_StoreVersionScan)->Name("BM_StoreVersionScan/1MiB")->Unit(benchmark::kMicrosecond);

}  // namespace bench_abtest
