// A/B benches: applying a large server manifest, one sampling lookup and the store page scan.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "analytics/abtest/AbTestManifest.h"
#include "analytics/abtest/SamplingService.h"
#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/testdata/SamplingAbTestData.h"
#include "engine/os/JsonLimits.h"
#include "platform/inappupdate/StoreVersion.h"

namespace bench_abtest {

namespace Abs = Modules::General::Abstraction;
using nlohmann::json;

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
    json config = {{"Count", 5}, {"Name", "n"}, {"Levels", {1, 2, 3}}, {"Enabled", true}};
    for (int i = 0; i < 2050; ++i) config["member_" + std::to_string(i)] = "value_" + std::to_string(i);
    json groups = json::object();
    for (const char* g : {"A", "B", "C"}) groups[g] = {{"distributionPercent", 33}, {"Count", 7}, {"Name", g}};
    return json{{"config", {{"Version", "12"}, {"Data", config}}}, {"ab_test", {{"percent", 100}, {"data", groups}}}}.dump();
}

void BM_AbManifestApply(benchmark::State& state) {
    const std::string text = LargeManifest();
    std::vector<std::shared_ptr<BenchData>> objects;
    for (int i = 0; i < 7; ++i) objects.push_back(std::make_shared<BenchData>());
    for (auto _ : state) {
        auto root = loom::ParseOutsideJson(text);
        auto model = AbTest::ApiClient::V2::AbTestManifestModel::FromJson(*root);
        AbTest::ApiClient::V2::AbTestManifest manifest = model->ToManifest();
        for (auto& object : objects) {
            AbTest::TestsDataMap one;
            one.Add(Modules::General::TypeOf<BenchData>(), object);
            manifest.PopulateTestsData(one);
        }
        std::string stored = json{{"ManifestVersion", "2.0"}, {"ManifestData", manifest.ToJson()}}.dump();
        std::string server = model->ToJson().dump();
        benchmark::DoNotOptimize(stored);
        benchmark::DoNotOptimize(server);
    }
    state.SetLabel(std::to_string(text.size() / 1024) + " KB server form, 7 objects");
}
BENCHMARK(BM_AbManifestApply)->Unit(benchmark::kMicrosecond);

void BM_SamplingFilterLookup(benchmark::State& state) {
    const auto& names = Abs::SamplingAbTestData::DefaultSamplingDropEvents();
    std::unordered_set<std::string> set(names.begin(), names.end());
    const std::string probe = names[names.size() / 2];
    for (auto _ : state) benchmark::DoNotOptimize(set.count(probe));
    state.SetLabel(std::to_string(names.size()) + " names");
}
BENCHMARK(BM_SamplingFilterLookup);

void BM_StoreVersionScan(benchmark::State& state) {
    std::string page;
    while (page.size() < (std::size_t{1} << 20)) page += "<div>[[\"x\",[1.2,\"ab\"]] [[[\"1.2\"]]</div>";
    page += R"([[["2.10.300"]])";
    for (auto _ : state) benchmark::DoNotOptimize(Modules::General::InAppUpdate::FindStoreVersion(page));
}
BENCHMARK(BM_StoreVersionScan)->Name("BM_StoreVersionScan/1MiB")->Unit(benchmark::kMicrosecond);

}  // namespace bench_abtest
