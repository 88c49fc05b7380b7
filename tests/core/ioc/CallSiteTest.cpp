/*
 * Checks how the service container chooses constructors, supplies dependencies, reports failures
 * and remembers results. Each test fills a container of its own, resolves through it or through a
 * scope made from it, and compares the objects or the exact error text. Later tests change
 * registrations after a first resolution, when remembered answers must give way, and finally
 * resolve from many threads while another thread keeps adding and removing a service.
 */
#include "core/ioc/ServiceContainer.h"

#include "core/system/Exceptions.h"
#include "tests/core/ioc/TestServices.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace Modules::General;
using namespace Modules::General::Ioc;
using namespace Ns;

// Returns a fixed text when nothing is thrown, so a missing error shows up as a failed comparison.
// Exceptions not derived from std::exception pass through.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(CallSite, ConstructorSelection) {
    {
        // (I, J) is tried first and dropped when J is missing; (I) is chosen.
        ServiceContainer c;
        c.AddSingleton<II, A>();
        c.AddTransient<TakesIOrIJ>();
        auto made = c.GetService<TakesIOrIJ>();
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->i);
        EXPECT_FALSE(made->j);
    }
    {
        // With both registered, (I, J) wins and (I) is passed over silently.
        ServiceContainer c;
        c.AddSingleton<II, A>();
        c.AddSingleton<IJ, J>();
        c.AddTransient<TakesIOrIJ>();
        EXPECT_TRUE(c.GetService<TakesIOrIJ>()->j);
    }
    {
        ServiceContainer c;
        c.AddSingleton<II, A>();
        c.AddSingleton<IJ, J>();
        c.AddSingleton<IK, K>();
        // Both constructors can be satisfied, but the parameters of (II, IJ) do not include IK, so
        // neither covers the other and no choice is made.
        c.AddTransient<Ambiguous>();
        // The second attempt must fail with the same text, so the first may not leave a
        // half-finished result behind.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(MessageOf([&] { c.GetService<Ambiguous>(); }),
                      "Unable to activate type 'Ns.Ambiguous'. The following constructors are ambiguous:\n"
                      "Void .ctor(Ns.II, Ns.IJ)\nVoid .ctor(Ns.IK)");
    }
    {
        ServiceContainer c;
        // Two different failures: this type offers no usable constructor at all, while the next
        // has some whose parameters are not registered.
        c.AddTransient<NoConstructor>();
        c.AddTransient<TakesIOrIJ>();
        EXPECT_EQ(MessageOf([&] { c.GetService<NoConstructor>(); }),
                  "A suitable constructor for type 'Ns.NoConstructor' could not be located. Ensure the type is "
                  "concrete and services are registered for all parameters of a public constructor.");
        EXPECT_EQ(MessageOf([&] { c.GetService<TakesIOrIJ>(); }),
                  "No constructor for type 'Ns.TakesIOrIJ' can be instantiated using services from the service "
                  "container and default values.");
        // A failed build caches nothing: registering the dependency mends the next attempt.
        c.AddSingleton<II, A>();
        EXPECT_TRUE(c.GetService<TakesIOrIJ>());
    }
    {
        auto options = std::make_shared<ServiceContainerOptions>();
        // With this option missing dependencies are passed as empty pointers, so the object is
        // made where the block above got an error.
        options->SetAllowToInjectDefaults(true);
        ServiceContainer c(options);
        c.AddTransient<TakesIOrIJ>();
        auto made = c.GetService<TakesIOrIJ>();
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->i);
        EXPECT_FALSE(made->j);
    }
}

TEST(CallSite, CircularDependencyListsTheChain) {
    ServiceContainer c;
    c.AddTransient<CycleA>();
    c.AddTransient<CycleB>();
    // The chain follows the requests and ends by repeating the type that closed the circle.
    EXPECT_EQ(MessageOf([&] { c.GetService<CycleA>(); }),
              "A circular dependency was detected for the service of type 'Ns.CycleA'.\n"
              "Ns.CycleA ->\nNs.CycleB ->\nNs.CycleA");
}

TEST(CallSite, SequenceRequests) {
    ServiceContainer c;
    // With nothing registered the answer is empty, not a sequence of length 0.
    EXPECT_FALSE(c.GetService(TypeOf<IEnumerable<II>>()));
    c.AddTransient<AllOfI>();
    // A sequence with no registration is no answer, so no constructor fits.
    EXPECT_THROW(c.GetService<AllOfI>(), InvalidOperationException);
    c.AddSingleton<II, A>();
    c.AddSingleton<II, B>();
    // All three sequence interfaces are answered by the same array class, as its name shows below.
    for (const Type* request : {&TypeOf<IReadOnlyList<II>>(), &TypeOf<IReadOnlyCollection<II>>(),
                                &TypeOf<IEnumerable<II>>()}) {
        Object answer = c.GetService(*request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer.type->DisplayName(), "Ns.II[]");
        // Get() gives an untyped pointer, so the cast is valid only because the answer holds an
        // array.
        EXPECT_EQ(static_cast<ObjectArray*>(answer.Get())->size(), 2u);
    }
    auto all = c.GetService<AllOfI>();
    ASSERT_TRUE(all);
    // Stops the test before the indexing below if an element is missing. The order is that of
    // registration, A and then B.
    ASSERT_EQ(all->all.size(), 2u);
    EXPECT_EQ(all->all[0]->Name(), "A");
    EXPECT_EQ(all->all[1]->Name(), "B");
}

TEST(CallSite, EmptyFactoryResultIsCachedPerScope) {
    ServiceContainer c;
    int calls = 0;
    // The factory succeeds but gives no object. That empty result has to be stored as an answer;
    // if it were taken for "not made yet", each lookup would run the factory again and calls would
    // reach 2.
    AddScopedService<A, II>(c, TypedServiceFactory<A>([&](IServiceProvider&) {
                                ++calls;
                                return std::shared_ptr<A>();
                            }));
    auto scope = c.CreateScope();
    EXPECT_FALSE(scope->GetService<II>());
    EXPECT_FALSE(scope->GetService<II>());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(MessageOf([&] { scope->GetRequiredService<II>(); }), "There is no service of type 'Ns.II'.");
}

TEST(CallSite, FactoryErrorsReachTheCallerUnwrappedAndCacheNothing) {
    ServiceContainer c;
    int calls = 0;
    // Fails on the first call only: the exception arrives with its own type, nothing is stored for
    // the singleton, and the second lookup runs the factory again, making two calls.
    AddSingletonService<A, II>(c, TypedServiceFactory<A>([&](IServiceProvider&) -> std::shared_ptr<A> {
                                   if (++calls == 1) throw FormatException("first fails");
                                   return std::make_shared<A>();
                               }));
    EXPECT_THROW(c.GetService<II>(), FormatException);
    EXPECT_TRUE(c.GetService<II>());
    EXPECT_EQ(calls, 2);
}

// After a first resolution the container answers transients and typed lookups from its table of
// known answers; a newer registration still wins at once, and every transient is a new object.
TEST(CallSite, KnownAnswersFollowANewerRegistration) {
    ServiceContainer c;
    c.AddSingleton<II, A>();
    c.AddSingleton<IJ, J>();
    // Kept in a variable because RemoveService further down needs the same descriptor.
    ServiceDescriptor<Pair> pairs(ServiceLifetime::Transient, MakeBindings({{&TypeOf<Pair>(), ServiceBindingOptions::None}}));
    c.AddService(pairs);
    const auto first = c.GetService<Pair>();
    const auto second = c.GetService<Pair>();
    ASSERT_TRUE(first && second);
    // Both pointers are still held, so different addresses really mean two objects and not reused
    // memory.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->i, second->i);  // the one singleton in both
    // The untyped answer keeps its own class; the typed one is the same object.
    Object untyped = c.GetService(TypeOf<II>());
    EXPECT_EQ(untyped.GetType(), &TypeOf<A>());
    EXPECT_EQ(untyped.As<II>(), c.GetService<II>());
    EXPECT_TRUE(untyped.As<A>());

    c.AddSingleton<II, B>();  // the newer registration answers from now on
    EXPECT_TRUE(std::dynamic_pointer_cast<B>(c.GetService<II>()));
    // Pair was resolved before the change, so a remembered way of building it must also pick up
    // the new II and not hand in the old A.
    EXPECT_TRUE(std::dynamic_pointer_cast<B>(c.GetService<Pair>()->i));
    EXPECT_TRUE(c.RemoveService(pairs));
    EXPECT_FALSE(c.GetService<Pair>());
}

// Many threads resolve singletons, scoped services and transients with dependencies at once, while
// another registration comes and goes; every thread sees the one singleton.
TEST(CallSite, ResolvesFromManyThreadsAtOnce) {
    ServiceContainer c;
    c.AddSingleton<II, A>();
    c.AddScoped<IJ, J>();
    c.AddTransient<Pair>();
    constexpr int kThreads = 8;
    // Each thread writes only its own element, so the vector needs no lock.
    std::vector<std::shared_ptr<II>> seen(kThreads);
    std::atomic<int> failures{0};
    // The threads wait on this flag until all have been started, so their work overlaps.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied, since the loop goes on changing it; the rest is captured by reference and
        // outlives the threads, which are joined before the test ends.
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            auto scope = c.CreateScope();
            for (int i = 0; i < 300; ++i) {
                // Odd rounds ask the thread's own scope, even ones the shared container. The cast
                // gives both branches one common type.
                IServiceProvider& provider = i % 2 ? static_cast<IServiceProvider&>(*scope) : c;
                auto pair = provider.GetService<Pair>();
                if (!pair || !pair->i || !pair->j) ++failures;
                // Within one scope both lookups must give the same object.
                if (scope->GetService<IJ>() != scope->GetService<IJ>()) ++failures;
                seen[t] = scope->GetService<II>();
            }
        });
    }
    threads.emplace_back([&] {
        while (!go) std::this_thread::yield();
        // No other thread asks for IK, so the changes disturb the container's tables without
        // altering the answers expected elsewhere.
        ServiceDescriptor<B> churn(ServiceLifetime::Transient, MakeBindings({{&TypeOf<IK>(), ServiceBindingOptions::None}}));
        for (int i = 0; i < 200; ++i) {
            c.AddService(churn);
            c.GetService<IK>();
            // Each removal must find the registration added just before it.
            if (!c.RemoveService(churn)) ++failures;
        }
    });
    go = true;
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, 0);
    for (auto& s : seen) EXPECT_EQ(s, seen.front());
    // The churned registration has been removed again, so the total does not depend on how the
    // threads interleaved.
    EXPECT_EQ(c.Count(), 6);
}

}  // namespace
