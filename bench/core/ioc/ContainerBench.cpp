/*
 * Times ServiceContainer for singleton, transient and scoped lifetimes against plain C++ that
 * yields equivalent objects. The singleton and transient cases are structs that set up both sides
 * once and expose them as Container and HandWritten, so the separate benches and the ratio benches
 * run the same code. The scoped benches build their state in place. Setup resolves cached objects
 * once before the loop, so the loops measure repeated use, except where creating a scope is itself
 * the subject.
 */
#include "core/ioc/ServiceContainer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <unordered_map>

// Container resolution beside the hand-written equivalent of the same objects.
namespace BenchNs {
struct IService {
    virtual ~IService() = default;
};
struct IDependency {
    virtual ~IDependency() = default;
};
struct Service : IService {};
struct Dependency : IDependency {};
struct Client {
    // The container builds a Client through this constructor, so its parameter types must agree
    // with the Constructor list registered for Client below.
    Client(std::shared_ptr<IService> s, std::shared_ptr<IDependency> d) : s(std::move(s)), d(std::move(d)) {}
    std::shared_ptr<IService> s;
    std::shared_ptr<IDependency> d;
};
MODULES_INTERFACE(IService, "BenchNs.IService")
MODULES_INTERFACE(IDependency, "BenchNs.IDependency")
MODULES_TYPE(Service, "BenchNs.Service", .Bases<IService>())
MODULES_TYPE(Dependency, "BenchNs.Dependency", .Bases<IDependency>())
MODULES_TYPE(Client, "BenchNs.Client", .Constructor<std::shared_ptr<IService>, std::shared_ptr<IDependency>>())
}  // namespace BenchNs

namespace {

using namespace Modules::General;
using namespace Modules::General::Ioc;
using namespace BenchNs;

// A cached singleton from the container, and by hand: a map from type to the shared object,
// looked up and cast.
struct SingletonCase {
    SingletonCase() {
        c.AddSingleton<IService, Service>();
        // Resolved once here so that any work done only on the first request stays out of the
        // timed loop.
        c.GetService<IService>();
        // The pointer becomes an IService pointer before its type is erased, because HandWritten
        // casts the void pointer straight back to IService, and that is valid only for the type
        // that was erased.
        services[&TypeOf<IService>()] = std::static_pointer_cast<void>(std::shared_ptr<IService>(std::make_shared<Service>()));
        services[&TypeOf<IDependency>()] = std::make_shared<Dependency>();
    }
    void Container() {
        auto s = c.GetService<IService>();
        benchmark::DoNotOptimize(s);
    }
    void HandWritten() {
        // Keys are addresses of type descriptors, so the lookup relies on TypeOf returning the
        // same object on each call. The result is used without an end check because the
        // constructor has always inserted this key.
        auto it = services.find(&TypeOf<IService>());
        std::shared_ptr<IService> s = std::static_pointer_cast<IService>(it->second);
        benchmark::DoNotOptimize(s);
    }
    ServiceContainer c;
    std::unordered_map<const Type*, std::shared_ptr<void>> services;
};

// A transient with two singleton dependencies from the container, and by hand: std::make_shared
// of the client with its two dependencies.
struct TransientCase {
    TransientCase() {
        c.AddSingleton<IService, Service>();
        c.AddSingleton<IDependency, Dependency>();
        c.AddTransient<Client>();
        // This first resolve brings in both singletons before timing, leaving the loop to look
        // them up and build a new Client.
        c.GetService<Client>();
    }
    void Container() {
        auto client = c.GetService<Client>();
        benchmark::DoNotOptimize(client);
    }
    void HandWritten() {
        // Copies both shared pointers into the new Client, so the baseline also pays for the
        // reference counts, not just for the allocation.
        auto client = std::make_shared<Client>(s, d);
        benchmark::DoNotOptimize(client);
    }
    ServiceContainer c;
    std::shared_ptr<IService> s = std::make_shared<Service>();
    std::shared_ptr<IDependency> d = std::make_shared<Dependency>();
};

void BM_HandWrittenMapLookup(benchmark::State& state) {
    SingletonCase k;
    for (auto _ : state) k.HandWritten();
}
BENCHMARK(BM_HandWrittenMapLookup);

void BM_ContainerSingleton(benchmark::State& state) {
    SingletonCase k;
    for (auto _ : state) k.Container();
}
BENCHMARK(BM_ContainerSingleton);

void BM_HandWrittenTransient(benchmark::State& state) {
    TransientCase k;
    for (auto _ : state) k.HandWritten();
}
BENCHMARK(BM_HandWrittenTransient);

void BM_ContainerTransientTwoDependencies(benchmark::State& state) {
    TransientCase k;
    for (auto _ : state) k.Container();
}
BENCHMARK(BM_ContainerTransientTwoDependencies);

// Scoped, already cached in the scope, beside a per-scope map lookup.
void BM_HandWrittenScopedLookup(benchmark::State& state) {
    std::unordered_map<const Type*, std::shared_ptr<void>> scope;
    scope[&TypeOf<IDependency>()] = std::static_pointer_cast<void>(std::shared_ptr<IDependency>(std::make_shared<Dependency>()));
    for (auto _ : state) {
        auto it = scope.find(&TypeOf<IDependency>());
        auto d = std::static_pointer_cast<IDependency>(it->second);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_HandWrittenScopedLookup);

void BM_ContainerScoped(benchmark::State& state) {
    ServiceContainer c;
    c.AddScoped<IDependency, Dependency>();
    auto scope = c.CreateScope();
    // Without this call the first timed iteration would also pay for creating the scoped instance.
    scope->GetService<IDependency>();
    for (auto _ : state) {
        auto d = scope->GetService<IDependency>();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ContainerScoped);

// A new scope and its first scoped instance, beside std::make_shared of the instance.
void BM_HandWrittenNewScopedInstance(benchmark::State& state) {
    // Only the object is made here, with no scope or map, so this is a lower bound rather than a
    // like-for-like copy of the container's work.
    for (auto _ : state) {
        std::shared_ptr<IDependency> d = std::make_shared<Dependency>();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_HandWrittenNewScopedInstance);

void BM_ContainerNewScopeAndScoped(benchmark::State& state) {
    ServiceContainer c;
    c.AddScoped<IDependency, Dependency>();
    for (auto _ : state) {
        // Both locals end with the iteration, so releasing the instance and tearing down the scope
        // are timed along with their creation.
        auto scope = c.CreateScope();
        auto d = scope->GetService<IDependency>();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ContainerNewScopeAndScoped);

// The two figures above that have targets, each beside its hand-written equivalent in the same
// run: batches of both alternate, so load on the machine falls on both alike.
template <class Ours, class Theirs>
void AlternateBatches(benchmark::State& state, Ours ours, Theirs theirs) {
    using Clock = std::chrono::steady_clock;
    // Each iteration runs 256 calls of one side, then 256 of the other, so the clock reads weigh
    // little on a single call. The time the library prints for an iteration covers both batches;
    // the per-call figures are in the counters.
    constexpr int kBatch = 256;
    Clock::duration container{}, handWritten{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) ours();
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) theirs();
        const auto end = Clock::now();
        container += middle - start;
        handWritten += end - middle;
    }
    // Calls made by each side, not by both together: 2 iterations give 512, so 51,200 ns of
    // container time is reported as 100 ns.
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["container_ns"] = std::chrono::duration<double, std::nano>(container).count() / calls;
    state.counters["hand_written_ns"] = std::chrono::duration<double, std::nano>(handWritten).count() / calls;
    // Above 1 means the container is slower. The cast avoids integer division, and a zero baseline
    // reports 0 instead of dividing by it.
    state.counters["ratio"] = handWritten.count() > 0 ? static_cast<double>(container.count()) / handWritten.count() : 0.0;
}

// Case needs a default constructor, Container and HandWritten. One object serves both sides, and
// Container goes first because AlternateBatches puts its first callable on top of the ratio.
template <class Case>
void BM_RatioOf(benchmark::State& state) {
    Case k;
    AlternateBatches(state, [&] { k.Container(); }, [&] { k.HandWritten(); });
}
BENCHMARK(BM_RatioOf<SingletonCase>)->Name("BM_SingletonOverMapLookupRatio");
BENCHMARK(BM_RatioOf<TransientCase>)->Name("BM_TransientOverMakeSharedRatio");

}  // namespace
