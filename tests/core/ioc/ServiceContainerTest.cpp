/*
 * Checks the service container through its public calls: a test adds or removes registrations,
 * resolves services through the container or a scope, and compares the result by pointer, by
 * Name() or by exact error text. Counts start at 3, because a fresh container already holds
 * registrations of its own. The threading and release tests also read the engine's retired count,
 * which has to return to 0. Disposal is observed through one static log, so tests that use it
 * clear it first.
 */
#include "core/ioc/ServiceContainer.h"

#include "core/ioc/ServiceProviderEngine.h"
#include "core/system/Exceptions.h"
#include "tests/core/ioc/TestServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace Modules::General;
using namespace Modules::General::Ioc;
using namespace Ns;

// Builds a registration with neither factory nor instance. It passes on the address of impl, so
// callers hand in TypeOf results and not temporaries.
ServiceDescriptor<> Registration(ServiceLifetime lifetime, const Type& impl,
                                 std::vector<ServiceBinding> bindings) {
    return ServiceDescriptor<>(lifetime, &impl, MakeBindings(std::move(bindings)));
}
ServiceBinding Bind(const Type& t, ServiceBindingOptions o = ServiceBindingOptions::None) { return {&t, o}; }

// Turns the outcome of f into a string, so a missing exception shows up as a readable mismatch.
// Something thrown that doesn't derive from std::exception leaves this function.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ServiceContainer, NewContainerAnswersForItsOwnContracts) {
    ServiceContainer container;
    EXPECT_EQ(container.Count(), 3);
    auto scope = container.CreateScope();
    // Container and scope go through the same checks. Both are expected to hand out the engine, so
    // a scope asked for IServiceProvider returns neither itself nor the container object.
    for (IServiceProvider* provider : {static_cast<IServiceProvider*>(&container), static_cast<IServiceProvider*>(scope.get())}) {
        EXPECT_EQ(provider->GetService<IServiceContainer>().get(), static_cast<IServiceContainer*>(&container.Engine()));
        EXPECT_EQ(provider->GetService<IServiceProvider>().get(), static_cast<IServiceProvider*>(&container.Engine()));
        EXPECT_EQ(provider->GetService<IServiceScopeFactory>().get(),
                  static_cast<IServiceScopeFactory*>(&container.Engine()));
    }
    auto options = std::make_shared<ServiceContainerOptions>();
    // SetMode runs outside MessageOf, so it has to accept the value; the rejection, with the bare
    // text "Mode", is expected from the constructor.
    options->SetMode(static_cast<ServiceContainerMode>(1));
    EXPECT_EQ(MessageOf([&] { ServiceContainer bad(options); }), "Mode");
}

// A single lookup takes the newest binding, while the list keeps the order of adding. With A then
// B the lookup gives B and the list gives A, B; removing B uncovers A again.
TEST(ServiceContainer, LastRegistrationWinsListsKeepOrderAndRemovalRestores) {
    ServiceContainer c;
    auto a = Registration(ServiceLifetime::Singleton, TypeOf<A>(), {Bind(TypeOf<II>())});
    auto b = Registration(ServiceLifetime::Singleton, TypeOf<B>(), {Bind(TypeOf<II>())});
    EXPECT_FALSE(c.GetServices<II>().has_value());  // nothing registered: no list at all
    c.AddService(a);
    c.AddService(b);
    EXPECT_EQ(c.GetService<II>()->Name(), "B");
    auto all = c.GetServices<II>();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0]->Name(), "A");
    EXPECT_EQ((*all)[1]->Name(), "B");
    EXPECT_TRUE(c.RemoveService(b));
    EXPECT_EQ(c.GetService<II>()->Name(), "A");
    EXPECT_TRUE(c.RemoveService(a));
    EXPECT_FALSE(c.GetService<II>());
    EXPECT_FALSE(c.RemoveService(a));
    EXPECT_EQ(c.Count(), 3);
}

// Count, II list and IK lookup have to be the same before and after an add that fails, even one
// that fails halfway.
TEST(ServiceContainer, FailedAddLeavesTheRegistryUnchanged) {
    using O = ServiceBindingOptions;
    struct Case {
        const char* name;
        std::vector<ServiceDescriptor<>> before;
        ServiceDescriptor<> failing;
        std::string message;
    };
    const std::string exclusiveTaken =
        "Unable to make a binding between a service of type 'Ns.B' and a service abstraction of type 'Ns.II' because "
        "the abstraction is already reserved by another service and marked as exclusive.";
    const std::string sharedTaken =
        "Unable to make an exclusive binding between a service of type 'Ns.B' and a service abstraction of type "
        "'Ns.II' because the abstraction is already reserved by other services.";
    // The last case needs a rollback: its failing registration binds IK, which is free, and then
    // asks for II exclusively, which is taken. A leftover IK binding would show in the IK lookup.
    std::vector<Case> cases = {
        {"same implementation type",
         {Registration(ServiceLifetime::Singleton, TypeOf<A>(), {Bind(TypeOf<II>())})},
         Registration(ServiceLifetime::Transient, TypeOf<A>(), {Bind(TypeOf<IJ>())}),
         "Unable to add a new service of type 'Ns.A'. The service container already contains a service with the "
         "same type."},
        {"abstraction reserved exclusively",
         {Registration(ServiceLifetime::Singleton, TypeOf<A>(), {Bind(TypeOf<II>(), O::Exclusive)})},
         Registration(ServiceLifetime::Singleton, TypeOf<B>(), {Bind(TypeOf<II>())}), exclusiveTaken},
        {"exclusive on a shared abstraction",
         {Registration(ServiceLifetime::Singleton, TypeOf<A>(), {Bind(TypeOf<II>())})},
         Registration(ServiceLifetime::Singleton, TypeOf<B>(), {Bind(TypeOf<II>(), O::Exclusive)}), sharedTaken},
        {"second binding conflicts after a good first one",
         {Registration(ServiceLifetime::Singleton, TypeOf<J>(), {Bind(TypeOf<IJ>())}),
          Registration(ServiceLifetime::Singleton, TypeOf<K>(), {Bind(TypeOf<II>())}),
          Registration(ServiceLifetime::Singleton, TypeOf<A>(), {Bind(TypeOf<II>())})},
         Registration(ServiceLifetime::Singleton, TypeOf<B>(), {Bind(TypeOf<IK>()), Bind(TypeOf<II>(), O::Exclusive)}),
         sharedTaken},
    };
    for (auto& c : cases) {
        ServiceContainer container;
        for (auto& d : c.before) container.AddService(d);
        int count = container.Count();
        auto listBefore = container.GetServices<II>();
        auto kBefore = container.GetService<IK>();
        EXPECT_EQ(MessageOf([&] { container.AddService(c.failing); }), c.message) << c.name;
        EXPECT_EQ(container.Count(), count) << c.name;
        auto listAfter = container.GetServices<II>();
        EXPECT_EQ(listBefore.has_value(), listAfter.has_value()) << c.name;
        if (listBefore && listAfter) {
            EXPECT_EQ(listBefore->size(), listAfter->size()) << c.name;
        }
        EXPECT_EQ(kBefore, container.GetService<IK>()) << c.name;
    }
}

TEST(ServiceContainer, RemoveNeedsAnEqualRegistration) {
    auto instance = std::make_shared<A>();
    // Copies of this one object go into the registration and into the descriptor that finally
    // removes it, and they compare equal. The "other factory" entry wraps a separate lambda and
    // does not match.
    ServiceFactory factory([](IServiceProvider&) { return ObjectOf(std::make_shared<A>()); });
    auto bindings = MakeBindings({Bind(TypeOf<II>()), Bind(TypeOf<AnyObject>())});
    ServiceDescriptor<> registered(ServiceLifetime::Singleton, &TypeOf<A>(), bindings, factory);
    // Each entry departs from registered in the point its label names. The "binding order" entry
    // holds the same two bindings swapped, which is enough to make it different.
    std::vector<std::pair<const char*, ServiceDescriptor<>>> different = {
        {"lifetime", ServiceDescriptor<>(ServiceLifetime::Scoped, &TypeOf<A>(), bindings, factory)},
        {"no factory", ServiceDescriptor<>(ServiceLifetime::Singleton, &TypeOf<A>(), bindings)},
        {"other factory",
         ServiceDescriptor<>(ServiceLifetime::Singleton, &TypeOf<A>(), bindings,
                             ServiceFactory([](IServiceProvider&) { return Object(); }))},
        {"instance", ServiceDescriptor<>(ObjectOf(instance), bindings)},
        {"binding order",
         ServiceDescriptor<>(ServiceLifetime::Singleton, &TypeOf<A>(),
                             MakeBindings({Bind(TypeOf<AnyObject>()), Bind(TypeOf<II>())}), factory)},
    };
    ServiceContainer c;
    c.AddService(registered);
    for (auto& [name, d] : different) EXPECT_FALSE(c.RemoveService(d)) << name;
    EXPECT_EQ(c.Count(), 4);
    // Equal contents in fresh arrays are equal.
    EXPECT_TRUE(c.RemoveService(ServiceDescriptor<>(ServiceLifetime::Singleton, &TypeOf<A>(),
                                                    MakeBindings({Bind(TypeOf<II>()), Bind(TypeOf<AnyObject>())}),
                                                    factory)));
}

// Compares pointers across the root and two scopes. Both shared pointers of a comparison are alive
// while it runs, so two different objects can't look equal through a reused address.
TEST(ServiceContainer, LifetimesCacheBySingletonScopeAndNothing) {
    ServiceContainer c;
    c.AddSingleton<II, A>();
    c.AddScoped<IJ, J>();
    c.AddTransient<IK, K>();
    auto s1 = c.CreateScope();
    auto s2 = c.CreateScope();
    EXPECT_EQ(c.GetService<II>(), s1->GetService<II>());
    EXPECT_EQ(s1->GetService<II>(), s2->GetService<II>());
    EXPECT_EQ(s1->GetService<IJ>(), s1->GetService<IJ>());
    EXPECT_NE(s1->GetService<IJ>(), s2->GetService<IJ>());
    // The root resolves scoped services too, and keeps its own instance apart from those of the
    // scopes.
    EXPECT_NE(c.GetService<IJ>(), s1->GetService<IJ>());
    EXPECT_NE(s1->GetService<IK>(), s1->GetService<IK>());
}

// The singleton cache outlives the registration that filled it: the second registration has the
// same implementation type A, so a lookup returns the cached object and not one from the new
// factory.
TEST(ServiceContainer, ReplacedSingletonKeepsTheFirstInstanceByImplementationType) {
    ServiceContainer c;
    auto first = ServiceDescriptor<A>(ServiceLifetime::Singleton, MakeBindings({Bind(TypeOf<II>())}));
    c.AddService(first);
    // Holding the first instance keeps its address from being reused, so equality at the end means
    // the same object.
    auto before = c.GetService<II>();
    ASSERT_TRUE(c.RemoveService(first));
    c.AddService(ServiceDescriptor<A>(ServiceLifetime::Singleton, MakeBindings({Bind(TypeOf<II>())}),
                                      TypedServiceFactory<A>([](IServiceProvider&) { return std::make_shared<A>(); })));
    EXPECT_EQ(c.GetService<II>(), before);
}

// Removed registrations (and what only they hold) are freed once no resolution can still read
// them: at once when none runs, after it when one does.
TEST(ServiceContainer, RemovedRegistrationsAreFreedOnceNoResolutionCanHoldThem) {
    ServiceContainer c;
    c.AddSingleton<II, A>();
    std::vector<std::weak_ptr<B>> removed;
    for (int i = 0; i < 3000; ++i) {
        auto instance = std::make_shared<B>();
        removed.push_back(instance);
        // instance and replacement are locals of the round. Once it ends, a B can survive only if
        // the container still holds it, which is what the weak pointers check after the loop.
        ServiceDescriptor<B> replacement(instance, MakeBindings({Bind(TypeOf<II>())}));
        c.AddService(replacement);
        ASSERT_EQ(c.GetService<II>(), instance);
        ASSERT_TRUE(c.RemoveService(replacement));
        ASSERT_EQ(c.GetService<II>()->Name(), "A");
    }
    EXPECT_EQ(c.Engine().RetiredCount(), 0u);
    for (const auto& instance : removed) EXPECT_TRUE(instance.expired());

    // A registration removed while a resolution runs (here from inside a factory) outlives it.
    auto held = std::make_shared<B>();
    std::weak_ptr<B> heldWatch = held;
    // The descriptor sits in a unique_ptr so that the factory below can destroy the test's own
    // copy in the middle of a resolution.
    auto heldRegistration = std::make_unique<ServiceDescriptor<B>>(std::move(held), MakeBindings({Bind(TypeOf<II>())}));
    c.AddService(*heldRegistration);
    EXPECT_EQ(c.GetService<II>()->Name(), "B");
    bool aliveInside = false;
    // Runs while IJ is being resolved: it removes the B registration, drops the last copy outside
    // the container, and notes whether B still lives. It may run only once, because it
    // dereferences heldRegistration and then empties it; a second lookup of IJ would call it
    // again.
    AddTransientService<J, IJ>(c, TypedServiceFactory<J>([&](IServiceProvider&) {
                                   c.RemoveService(*heldRegistration);
                                   heldRegistration.reset();
                                   aliveInside = !heldWatch.expired() && c.Engine().RetiredCount() > 0;
                                   return std::make_shared<J>();
                               }));
    EXPECT_TRUE(c.GetService<IJ>());
    EXPECT_TRUE(aliveInside);
    c.AddTransient<IK, K>();  // the next change frees it
    EXPECT_TRUE(heldWatch.expired());
    EXPECT_EQ(c.Engine().RetiredCount(), 0u);
}

// Resolutions on many threads while the registration they resolve is replaced and restored again
// and again: every answer is a live object of one of the two registrations.
TEST(ServiceContainer, ResolvesOnManyThreadsWhileTheirRegistrationChanges) {
    ServiceContainer c;
    c.AddSingleton<II, A>();
    c.AddSingleton<IJ, J>();
    // Pair takes an II and an IJ, so building one resolves II as a nested dependency while its
    // registration changes.
    c.AddTransient<Pair>();
    constexpr int kReaders = 6;
    std::atomic<bool> stop{false};
    // Readers count problems instead of asserting on their own threads; the total is checked once
    // after they are joined.
    std::atomic<int> failures{0};
    // The main thread waits for 1000 reader rounds before it stops them, so the readers have
    // really run even if the 2000 changes are over first.
    std::atomic<long> reads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kReaders; ++t) {
        threads.emplace_back([&] {
            while (!stop.load()) {
                auto i = c.GetService<II>();
                auto pair = c.GetService<Pair>();
                // The null checks come first, so a missing object is counted and not dereferenced.
                // A and B are both right answers, depending on when the lookup falls.
                if (!i || (i->Name() != "A" && i->Name() != "B") || !pair || !pair->i || !pair->j) ++failures;
                ++reads;
            }
        });
    }
    for (int round = 0; round < 2000; ++round) {
        ServiceDescriptor<B> replacement(std::make_shared<B>(), MakeBindings({Bind(TypeOf<II>())}));
        c.AddService(replacement);
        if (!c.RemoveService(replacement)) ++failures;
    }
    while (reads.load() < 1000) std::this_thread::yield();
    stop = true;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(c.GetService<II>()->Name(), "A");
    // An unrelated registration: entries that a running reader kept back are released by the next
    // change, so the count is checked after one.
    c.AddTransient<IK, K>();
    EXPECT_EQ(c.Engine().RetiredCount(), 0u);
}

// A thread's own objects may resolve while the thread ends, after its reader slot went with it.
TEST(ServiceContainer, ResolvesFromTheLastDestructorsOfAThread) {
    ServiceContainer c;
    c.AddSingleton<II, A>();
    std::string seen;
    struct ResolvesAtThreadEnd {
        ServiceContainer* container;
        std::string* seen;
        ~ResolvesAtThreadEnd() { *seen = container->GetService<II>()->Name(); }
    };
    std::thread([&] {
        thread_local ResolvesAtThreadEnd late{&c, &seen};  // made before the slot, so it ends after it
        EXPECT_EQ(c.GetService<II>()->Name(), "A");
    }).join();
    EXPECT_EQ(seen, "A");
    c.AddTransient<IK, K>();
    EXPECT_EQ(c.Engine().RetiredCount(), 0u);
}

TEST(ServiceContainer, ScopesDisposeInReverseOrderOnce) {
    Disposable::Log().clear();
    ServiceContainer c;
    c.AddScoped<DisposableA>();
    c.AddScoped<DisposableB>();
    c.AddTransient<Disposable>();
    auto scope = c.CreateScope();
    scope->GetService<DisposableA>();
    scope->GetService<DisposableB>();
    scope->GetService<Disposable>();  // transients are not captured by default
    scope->Dispose();
    scope->Dispose();
    // A was created before B, so B goes first. The plain Disposable would have logged "?"; its
    // absence shows that the scope left the transient alone.
    EXPECT_EQ(Disposable::Log(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(MessageOf([&] { scope->GetService<DisposableA>(); }),
              "Cannot access a disposed object. Object name: 'IServiceProvider'.");

    // Captured transients when asked; the container's disposal disposes the root scope.
    Disposable::Log().clear();
    auto options = std::make_shared<ServiceContainerOptions>();
    options->SetCaptureDisposableTransientServices(true);
    ServiceContainer capturing(options);
    capturing.AddTransient<Disposable>();
    capturing.AddSingleton<DisposableA>();
    capturing.GetService<DisposableA>();
    capturing.GetService<Disposable>();
    capturing.Dispose();
    capturing.Dispose();
    // The transient was created after the singleton, so its "?" comes before "A".
    EXPECT_EQ(Disposable::Log(), (std::vector<std::string>{"?", "A"}));
    for (auto f : std::vector<std::function<void()>>{[&] { capturing.GetService<II>(); },
                                                     [&] { capturing.CreateScope(); },
                                                     [&] { capturing.AddSingleton<II, A>(); }})
        EXPECT_EQ(MessageOf(f), "Cannot access a disposed object. Object name: 'IServiceContainer'.");
    // Count still answers after disposal: 3 own registrations plus the 2 added, without the
    // refused one.
    EXPECT_EQ(capturing.Count(), 5);
}

// Adding accepts an empty binding list, though Validate rejects one in the next test. Lookups go
// by binding, so not even type A finds the service.
TEST(ServiceContainer, RegistrationWithoutBindingsIsCountedButUnreachable) {
    ServiceContainer c;
    c.AddService(Registration(ServiceLifetime::Singleton, TypeOf<A>(), {}));
    EXPECT_EQ(c.Count(), 4);
    EXPECT_FALSE(c.GetService<A>());
    EXPECT_FALSE(c.GetService<II>());
}

TEST(ServiceEntity, ValidateChecksInOrder) {
    auto a = ObjectOf(std::make_shared<A>());
    ServiceFactory factory([](IServiceProvider&) { return Object(); });
    struct Case {
        ServiceDescriptor<> d;
        std::string message;
    };
    // The first case breaks two rules at once, a null implementation type and empty bindings, and
    // expects the message about the type. That pins the order of those two checks.
    std::vector<Case> cases = {
        {ServiceDescriptor<>(ServiceLifetime::Singleton, nullptr, MakeBindings({})),
         "Value cannot be null. (Parameter 'ImplementationType')"},
        {ServiceDescriptor<>(ServiceLifetime::Singleton, &TypeOf<A>(), MakeBindings({})), "Bindings is null or empty."},
        {ServiceDescriptor<>(ServiceLifetime::Singleton, &TypeOf<II>(), MakeBindings({Bind(TypeOf<II>())})),
         "Cannot instantiate implementation type 'Ns.II'."},
        {ServiceDescriptor<>(ServiceLifetime::Singleton, &TypeOf<A>(), MakeBindings({Bind(TypeOf<IJ>())})),
         "A service of type 'Ns.A' cannot be resolved by type 'Ns.IJ'. Ensure the service of type 'Ns.A' inherits "
         "all required abstractions."},
        {ServiceDescriptor<>(ServiceLifetime::Singleton, &TypeOf<B>(), MakeBindings({Bind(TypeOf<II>())})), ""},
    };
    for (auto& c : cases) EXPECT_EQ(MessageOf([&] { ServiceEntity(c.d).Validate(); }), c.message.empty() ? "(no error)" : c.message);
    ServiceEntity wrongInstance(ServiceDescriptor<>(ObjectOf(std::make_shared<B>()), MakeBindings({Bind(TypeOf<II>())})));
    EXPECT_NO_THROW(wrongInstance.Validate());
}

}  // namespace

namespace {

using namespace Modules::General;
using namespace Modules::General::Ioc;

// Replaces the logging Dispose with one that throws, so its name "T" doesn't reach the log; the
// test sees it through the exception instead.
struct ThrowingDisposable : Ns::Disposable {
    ThrowingDisposable() : Disposable("T") {}
    void Dispose() override { throw InvalidOperationException("cannot dispose"); }
};
MODULES_TYPE(ThrowingDisposable, "Tests.ThrowingDisposable", .Bases<Ns::Disposable>())

TEST(ServiceScope, FailingDisposalStopsTheScopeButLeavesItDisposed) {
    Ns::Disposable::Log().clear();
    ServiceContainer c;
    c.AddScoped<Ns::DisposableA>();
    c.AddScoped<ThrowingDisposable>();
    c.AddScoped<Ns::DisposableB>();
    auto scope = c.CreateScope();
    // Creation order A, T, B gives disposal order B, T, A. B is logged, T throws, and the walk
    // ends before A.
    scope->GetService<Ns::DisposableA>();
    scope->GetService<ThrowingDisposable>();
    scope->GetService<Ns::DisposableB>();
    EXPECT_THROW(scope->Dispose(), InvalidOperationException);
    EXPECT_EQ(Ns::Disposable::Log(), std::vector<std::string>{"B"});  // A, captured before, is not disposed
    EXPECT_THROW(scope->GetService<Ns::DisposableA>(), ObjectDisposedException);
    // The scope counts as disposed despite the failure, so a second call returns without throwing.
    EXPECT_NO_THROW(scope->Dispose());
}

TEST(ServiceScope, ChildScopeOfADisposedContainerFailsWithTheContainersError) {
    ServiceContainer c;
    c.AddScoped<Ns::II, Ns::A>();
    auto scope = c.CreateScope();
    c.Dispose();
    // The scope itself was not disposed, only its container, so the error has to name the
    // container. ADD_FAILURE is reached if nothing was thrown.
    try {
        scope->GetService<Ns::II>();
        ADD_FAILURE() << "no error";
    } catch (const ObjectDisposedException& e) {
        EXPECT_EQ(e.ObjectName(), "IServiceContainer");
    }
    // Registering through a scope registers in the container.
    ServiceContainer live;
    // The scope is a temporary of this statement, yet the service is found through live
    // afterwards, so the registration didn't go into the scope.
    live.CreateScope()->ServiceContainer().AddService(
        ServiceDescriptor<Ns::A>(ServiceLifetime::Singleton, MakeBindings({{&TypeOf<Ns::II>(), ServiceBindingOptions::None}})));
    EXPECT_TRUE(live.GetService<Ns::II>());
}

TEST(ServiceContainerOptions, AreReadWhenCallSitesAreBuilt) {
    auto options = std::make_shared<ServiceContainerOptions>();
    ServiceContainer c(options);
    c.AddTransient<Ns::TakesIOrIJ>();
    // Neither II nor IJ is registered, so no constructor can be satisfied. The failure isn't kept:
    // the same lookup succeeds once defaults are allowed on the shared options object.
    EXPECT_THROW(c.GetService<Ns::TakesIOrIJ>(), InvalidOperationException);
    options->SetAllowToInjectDefaults(true);
    auto made = c.GetService<Ns::TakesIOrIJ>();
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->i);
}

}  // namespace
