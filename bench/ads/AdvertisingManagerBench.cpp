/*
 * Times how long a started advertising manager takes to answer whether an ad is available at a
 * placement, once for rewarded video and once for an interstitial. Both benchmarks build their own
 * StartedManager before the loop, so the setup is not timed, and then repeat the same query on
 * unchanged state.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ads/manager/AdvertisingManager.h"
#include "ads/testdata/DefaultAdvertisingTestData.h"
#include "core/runtime/Scheduler.h"
#include "core/system/Clock.h"
#include "tests/ads/ScriptedNetwork.h"

namespace {

using namespace ads_test;

// A started manager over two scripted networks (the second with its ads ready) and the default data.
struct StartedManager {
    StartedManager() {
        networks = {std::make_shared<ScriptedNetwork>("first"), std::make_shared<ScriptedNetwork>("second")};
        networks[1]->rewarded->ready = true;
        networks[1]->interstitial->ready = true;
        // The clock, scheduler and offline check are put in before Initialize, so the manager
        // starts up on the replacements.
        manager->SetClock(&clock);
        manager->SetMainThreadScheduler(scheduler);
        manager->SetOfflineCheck([] { return false; });
        manager->SetFollowApplicationState(false);
        std::vector<std::shared_ptr<Abs::IAdvertisingService>> services(networks.begin(), networks.end());
        manager->Initialize(services, std::make_shared<FakeNecessaryInfo>(),
                            {std::make_shared<DefaultAdvertisingTestData>()}, {}, {});
        // No frame loop runs here, so the scheduler is stepped by hand, with zero time, to run
        // what the start has queued on it.
        for (int i = 0; i < 3; ++i) scheduler->Update(0.0f, 0.0f);
    }
    // The manager gets a plain pointer to this clock. Members are destroyed in reverse order, so
    // the clock, declared first, outlives the manager reference held below.
    Modules::General::ManualClock clock;
    std::shared_ptr<Modules::General::Scheduler> scheduler = std::make_shared<Modules::General::Scheduler>(false);
    std::vector<std::shared_ptr<ScriptedNetwork>> networks;
    std::shared_ptr<AdvertisingManager> manager = std::make_shared<AdvertisingManager>();
};

void BM_RewardedAvailability(benchmark::State& state) {
    StartedManager started;
    for (auto _ : state)
        benchmark::DoNotOptimize(started.manager->IsAdModuleByPlacementAvailable(AdModule::RewardedVideo, "Default", nullptr));
}
BENCHMARK(BM_RewardedAvailability);

void BM_InterstitialInactivityEvaluation(benchmark::State& state) {
    StartedManager started;
    for (auto _ : state)
        benchmark::DoNotOptimize(started.manager->IsAdModuleByPlacementAvailable(AdModule::Interstitial, "Inactivity", nullptr));
}
BENCHMARK(BM_InterstitialInactivityEvaluation);

}  // namespace
