/*
 * Measures what publishing an event through EventAggregator costs beside calling the same ten
 * handlers in a plain loop. Both paths run the functions built by Handlers and add to its total,
 * which goes to DoNotOptimize at the end so the work cannot be dropped. Two benches time the paths
 * apart, and a third interleaves them to report a ratio.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/ioc/EventAggregator.h"

namespace {

using namespace Modules::General;
using namespace Modules::General::Ioc;

class ScoreEvent : public IEvent {
public:
    int points = 1;
};

constexpr int kSubscribers = 10;

// The same handler for both paths: adds the event's points and returns a completed task.
struct Handlers {
    std::int64_t total = 0;
    std::vector<std::function<Task<>(const std::shared_ptr<ScoreEvent>&)>> functions;

    // Each function captures this, so a Handlers object must stay where it was built: functions in
    // a copy would still add to the first object's total.
    Handlers() {
        for (int i = 0; i < kSubscribers; ++i) {
            functions.emplace_back([this](const std::shared_ptr<ScoreEvent>& event) {
                total += event->points;
                return Task<>::CompletedTask();
            });
        }
    }
};

void BM_PublishTo10Subscribers(benchmark::State& state) {
    // Declared before the bus, so it is destroyed after it and outlives the subscriptions that
    // point into it.
    Handlers handlers;
    EventAggregator bus;
    for (const auto& function : handlers.functions) bus.AddSubscriber<ScoreEvent>(EventHandlerFunc<ScoreEvent>(function));
    const auto event = std::make_shared<ScoreEvent>();
    for (auto _ : state) {
        Task<> done = bus.PublishEventAsync(event);
        benchmark::DoNotOptimize(done);
    }
    benchmark::DoNotOptimize(handlers.total);
    // One item is one publish, that is ten handler calls; the direct bench counts a round of ten
    // calls the same way.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PublishTo10Subscribers);

void BM_Call10FunctionsDirectly(benchmark::State& state) {
    Handlers handlers;
    const auto event = std::make_shared<ScoreEvent>();
    for (auto _ : state) {
        for (const auto& function : handlers.functions) {
            Task<> done = function(event);
            benchmark::DoNotOptimize(done);
        }
    }
    benchmark::DoNotOptimize(handlers.total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Call10FunctionsDirectly);

}  // namespace

namespace {

// Both paths in one benchmark, alternating batches, so the ratio comes from one run on one machine state.
void BM_PublishOverDirectRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // Batching spreads the three clock reads of an iteration over 256 publishes and 256 direct
    // rounds.
    constexpr int kBatch = 256;
    Handlers handlers;
    EventAggregator bus;
    for (const auto& function : handlers.functions) bus.AddSubscriber<ScoreEvent>(EventHandlerFunc<ScoreEvent>(function));
    const auto event = std::make_shared<ScoreEvent>();
    Clock::duration published{}, direct{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            Task<> done = bus.PublishEventAsync(event);
            benchmark::DoNotOptimize(done);
        }
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            for (const auto& function : handlers.functions) {
                Task<> done = function(event);
                benchmark::DoNotOptimize(done);
            }
        }
        const auto end = Clock::now();
        published += middle - start;
        direct += end - middle;
    }
    benchmark::DoNotOptimize(handlers.total);
    const double batches = static_cast<double>(state.iterations()) * kBatch;
    state.counters["publish_ns"] = std::chrono::duration<double, std::nano>(published).count() / batches;
    state.counters["direct_ns"] = std::chrono::duration<double, std::nano>(direct).count() / batches;
    // The cast keeps integer tick counts from dividing as integers: 300 over 200 gives 1.5, not 1.
    // A zero direct time reports 0.
    state.counters["ratio"] = direct.count() > 0 ? static_cast<double>(published.count()) / direct.count() : 0.0;
}
BENCHMARK(BM_PublishOverDirectRatio);

}  // namespace
