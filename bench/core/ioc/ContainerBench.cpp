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

// Hand-written: a map from type to the shared object, looked up and cast.
void BM_HandWrittenMapLookup(benchmark::State& state) {
    std::unordered_map<const Type*, std::shared_ptr<void>> services;
    services[&TypeOf<IService>()] = std::static_pointer_cast<void>(std::shared_ptr<IService>(std::make_shared<Service>()));
    services[&TypeOf<IDependency>()] = std::make_shared<Dependency>();
    for (auto _ : state) {
        auto it = services.find(&TypeOf<IService>());
        std::shared_ptr<IService> s = std::static_pointer_cast<IService>(it->second);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_HandWrittenMapLookup);

void BM_ContainerSingleton(benchmark::State& state) {
    ServiceContainer c;
    c.AddSingleton<IService, Service>();
    c.GetService<IService>();
    for (auto _ : state) {
        auto s = c.GetService<IService>();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ContainerSingleton);

// Hand-written: std::make_shared of the client with its two (singleton) dependencies.
void BM_HandWrittenTransient(benchmark::State& state) {
    std::shared_ptr<IService> s = std::make_shared<Service>();
    std::shared_ptr<IDependency> d = std::make_shared<Dependency>();
    for (auto _ : state) {
        auto client = std::make_shared<Client>(s, d);
        benchmark::DoNotOptimize(client);
    }
}
BENCHMARK(BM_HandWrittenTransient);

void BM_ContainerTransientTwoDependencies(benchmark::State& state) {
    ServiceContainer c;
    c.AddSingleton<IService, Service>();
    c.AddSingleton<IDependency, Dependency>();
    c.AddTransient<Client>();
    c.GetService<Client>();
    for (auto _ : state) {
        auto client = c.GetService<Client>();
        benchmark::DoNotOptimize(client);
    }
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
    scope->GetService<IDependency>();
    for (auto _ : state) {
        auto d = scope->GetService<IDependency>();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ContainerScoped);

// A new scope and its first scoped instance, beside std::make_shared of the instance.
void BM_HandWrittenNewScopedInstance(benchmark::State& state) {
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
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["container_ns"] = std::chrono::duration<double, std::nano>(container).count() / calls;
    state.counters["hand_written_ns"] = std::chrono::duration<double, std::nano>(handWritten).count() / calls;
    state.counters["ratio"] = handWritten.count() > 0 ? static_cast<double>(container.count()) / handWritten.count() : 0.0;
}

void BM_SingletonOverMapLookupRatio(benchmark::State& state) {
    ServiceContainer c;
    c.AddSingleton<IService, Service>();
    c.GetService<IService>();
    std::unordered_map<const Type*, std::shared_ptr<void>> services;
    services[&TypeOf<IService>()] = std::static_pointer_cast<void>(std::shared_ptr<IService>(std::make_shared<Service>()));
    services[&TypeOf<IDependency>()] = std::make_shared<Dependency>();
    AlternateBatches(
        state,
        [&] {
            auto s = c.GetService<IService>();
            benchmark::DoNotOptimize(s);
        },
        [&] {
            auto it = services.find(&TypeOf<IService>());
            std::shared_ptr<IService> s = std::static_pointer_cast<IService>(it->second);
            benchmark::DoNotOptimize(s);
        });
}
BENCHMARK(BM_SingletonOverMapLookupRatio);

void BM_TransientOverMakeSharedRatio(benchmark::State& state) {
    ServiceContainer c;
    c.AddSingleton<IService, Service>();
    c.AddSingleton<IDependency, Dependency>();
    c.AddTransient<Client>();
    c.GetService<Client>();
    std::shared_ptr<IService> s = std::make_shared<Service>();
    std::shared_ptr<IDependency> d = std::make_shared<Dependency>();
    AlternateBatches(
        state,
        [&] {
            auto client = c.GetService<Client>();
            benchmark::DoNotOptimize(client);
        },
        [&] {
            auto client = std::make_shared<Client>(s, d);
            benchmark::DoNotOptimize(client);
        });
}
BENCHMARK(BM_TransientOverMakeSharedRatio);

}  // namespace
