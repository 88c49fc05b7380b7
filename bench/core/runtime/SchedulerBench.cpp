#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/runtime/Scheduler.h"

using Modules::General::Action;
using Modules::General::Scheduler;

namespace {

struct Receiver {
    long long hits = 0;
    void Hit() { ++hits; }
};

// One frame of a scheduler holding `tasks` repeating tasks; interval 0: every task fires each frame,
// else none fires (they only gather time).
void BM_SchedulerFrame(benchmark::State& state) {
    const int tasks = static_cast<int>(state.range(0));
    const float interval = state.range(1) == 0 ? 0.0f : 1.0e9f;
    auto scheduler = std::make_shared<Scheduler>(false);
    std::vector<Receiver> receivers(static_cast<std::size_t>(tasks));
    for (auto& receiver : receivers) scheduler->ScheduleMethod(&receiver, Action(&receiver, &Receiver::Hit), interval, false);
    scheduler->Update(0.016f, 0.016f);  // merge the new tasks
    for (auto _ : state) scheduler->Update(0.016f, 0.016f);
    state.SetItemsProcessed(state.iterations() * tasks);
    // Seconds per task and frame (printed with an SI prefix: "15n" is 15 ns).
    state.counters["per_task"] = benchmark::Counter(
        tasks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(receivers.front().hits);
}
BENCHMARK(BM_SchedulerFrame)->ArgsProduct({{10000}, {0, 1}})->ArgNames({"tasks", "idle"})->Unit(benchmark::kMicrosecond);

}  // namespace
