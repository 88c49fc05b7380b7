/*
 * Exercises a tree of dotted paths that sits in front of the preference store, and the rule that
 * the process shares one such service. Get asks the tree first and loads from the store on a miss,
 * TryGet asks the tree alone, and Set changes the tree and, unless told not to, the store. The
 * fixture's tests work on a service of their own. Two of the instance tests go through the global
 * container and the type registry, so they reset the shared object first and unregister it at the
 * end.
 */
#include "core/state/DataStateService.h"

#include "core/ioc/ServiceContainer.h"
#include "core/ioc/ServiceDescriptorExtensions.h"
#include "core/startup/Services.h"

#include "engine/prefs/Preferences.h"
#include "tests/core/state/StateTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Modules::General;
using loom::Preferences;

// Stands for a value that is none of the simple types and is therefore stored as JSON.
struct Counter {
    int shows = 0;
    std::string last;
    MODULES_FIELDS(Counter, shows, last)
};

class DataStateServiceTest : public ::testing::Test {
protected:
    // Declared before service_, so the store is empty when the service is built and still in place
    // when it is destroyed.
    state_test::ScopedPreferences prefs_;
    DataStateService service_;
    // The old and new value of each announced change, in the order of the calls.
    std::vector<std::pair<std::any, std::any>> seen_;
    // The callback captures the fixture, which also owns the service that calls it.
    void Listen(const char* path) {
        service_.AddListener(path, [this](const std::any& o, const std::any& n) { seen_.emplace_back(o, n); });
    }
};

TEST_F(DataStateServiceTest, GetLoadsFromTheStoreOnceAndAnnouncesIt) {
    Preferences::SetInt("ads.shows", 4);
    Listen("ads.shows");
    int value = 0;
    EXPECT_FALSE(service_.TryGet("ads.shows", value));  // only the tree is asked
    // The stored 4 wins over the default 9. Loading puts it in the tree, and the listener sees
    // that as a change from 0, the value of an empty int, to 4.
    EXPECT_EQ(service_.Get<int>("ads.shows", 9), 4);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(seen_[0].first), 0);
    EXPECT_EQ(std::any_cast<int>(seen_[0].second), 4);
    Preferences::SetInt("ads.shows", 100);  // the store is not read again
    EXPECT_EQ(service_.Get<int>("ads.shows"), 4);
    EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(DataStateServiceTest, AbsentValuesCacheTheDefaultWithoutWritingIt) {
    Listen("a.b");
    // The first default stays: 3 goes into the tree and is announced, so the later default 8 has
    // no effect. The store gets no entry.
    EXPECT_EQ(service_.Get<int>("a.b", 3), 3);
    EXPECT_EQ(service_.Get<int>("a.b", 8), 3);
    EXPECT_FALSE(Preferences::HasKey("a.b"));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(seen_[0].second), 3);
}

TEST_F(DataStateServiceTest, SetWritesTheStoredFormsUnderTheWholePath) {
    // The whole dotted path is the store key. True becomes 1, a date the decimal text of its
    // binary form, and an object JSON with sorted names.
    service_.Set("s.flag", true);
    service_.Set("s.int", -7);
    service_.Set("s.float", 0.5f);
    service_.Set("s.text", "hi");
    service_.Set("s.date", DateTime::FromCivil(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    service_.Set("s.obj", Counter{2, "x"});
    EXPECT_EQ(Preferences::GetInt("s.flag"), 1);
    EXPECT_EQ(Preferences::GetInt("s.int"), -7);
    EXPECT_EQ(Preferences::GetFloat("s.float"), 0.5f);
    EXPECT_EQ(Preferences::GetString("s.text"), "hi");
    EXPECT_EQ(Preferences::GetString("s.date"), "5248820354427387904");
    EXPECT_EQ(Preferences::GetString("s.obj"), R"({"last":"x","shows":2})");

    // A second service (a new run) reads every one of them back.
    DataStateService next;
    EXPECT_TRUE(next.Get<bool>("s.flag"));
    EXPECT_EQ(next.Get<int>("s.int"), -7);
    EXPECT_EQ(next.Get<float>("s.float"), 0.5f);
    EXPECT_EQ(next.Get("s.text", "unused"), "hi");
    EXPECT_EQ(next.Get<DateTime>("s.date"), DateTime::FromCivil(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(next.Get<Counter>("s.obj").shows, 2);
}

TEST_F(DataStateServiceTest, SetWithoutWriteThroughChangesOnlyTheTree) {
    Listen("p");
    // The third argument turns off the write to the store; the listener is called all the same.
    service_.Set("p", 5, false);
    EXPECT_FALSE(Preferences::HasKey("p"));
    EXPECT_EQ(service_.Get<int>("p"), 5);
    EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(DataStateServiceTest, FlagStoredAsTwoReadsFalse) {
    Preferences::SetInt("f", 2);
    // The key exists, so the default true is not used, and a stored integer other than 1 is no
    // true.
    EXPECT_FALSE(service_.Get<bool>("f", true));
}

TEST_F(DataStateServiceTest, RemoveDeletesOnlyTheKeyOfThatPath) {
    service_.Set("a", 1);
    service_.Set("a.b", 2);
    // In the tree, a.b lives under the node a and goes with it. In the store, the two keys are
    // separate entries, so a.b keeps its 2 there and the next Get loads it again.
    service_.Remove("a");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("a.b"));
    int value = 0;
    EXPECT_FALSE(service_.TryGet("a.b", value));  // the node went with the value
    EXPECT_EQ(service_.Get<int>("a.b"), 2);       // and is read back from the store
}

TEST_F(DataStateServiceTest, BadStoredFormsRaiseAndWriteNothing) {
    Preferences::SetString("d", "soon");
    // A failed load puts nothing in the tree, so TryGet still misses afterwards, and the stored
    // text stays as it was.
    EXPECT_THROW(service_.Get<DateTime>("d"), FormatException);
    Preferences::SetString("o", "{not json");
    EXPECT_THROW(service_.Get<Counter>("o"), std::exception);
    int value = 0;
    EXPECT_FALSE(service_.TryGet("d", value));
    EXPECT_EQ(Preferences::GetString("d"), "soon");

    service_.Set("k", 1);
    // The path has held an int since the first Set, so a string cannot replace it.
    EXPECT_THROW(service_.Set("k", std::string("x")), InvalidCastException);
    EXPECT_EQ(Preferences::GetInt("k"), 1);  // refused before the store was touched
}

}  // namespace

// ---- one object per process ----

namespace {

using namespace Modules::General;

// Registers and starts the data state service the way the start-up queue does: made through the type
// registry by its full name, started with the global container, then bound for IDataStateService.
std::shared_ptr<DataStateService> RunQueueEntry() {
    // The registry hands out the shared instance if there is one already; the tests below depend
    // on that.
    Object made = TypeRegistry::Shared().Create("Modules.General.DataStateService");
    auto service = made.As<DataStateService>();
    bool completed = false;
    // The flag is a local captured by reference and is checked right after the call, so completion
    // has to be reported before InitializeService returns.
    made.As<IInitializableService>()->InitializeService(Services::Container(), [&] { completed = true; },
                                                        [](IInitializableService*, InitializationStatus) {});
    EXPECT_TRUE(completed);
    Ioc::AddSingletonService<DataStateService, IDataStateService>(Services::Container(), service);
    return service;
}

// Takes the service out of the global container, using a descriptor with the same object and the
// same binding as the registration. The shared object is reset as well, because each instance test
// on the global container expects to find no service at its start.
void Unregister(const std::shared_ptr<DataStateService>& service) {
    Ioc::ServiceDescriptor<DataStateService> descriptor(
        service, Ioc::MakeBindings({Ioc::ServiceBinding{&TypeOf<IDataStateService>(), Ioc::ServiceBindingOptions::None}}));
    Services::Container().RemoveService(descriptor);
    DataStateService::ResetForTesting();
}

}  // namespace

TEST(DataStateServiceInstance, EarlyInstanceAndTheQueueShareOneObject) {
    state_test::ScopedPreferences prefs;
    DataStateService::ResetForTesting();
    ASSERT_EQ(Services::GetService<IDataStateService>(), nullptr);

    std::shared_ptr<IDataStateService> early = DataStateService::Instance();
    // Kept out of the store, so the 3 read through the started service at the end must come from
    // the same tree.
    early->Set("a.b", 3, false);
    EXPECT_EQ(Services::GetService<IDataStateService>(), early);  // registered at once

    std::shared_ptr<DataStateService> started = RunQueueEntry();  // binding it again is no error
    EXPECT_EQ(std::static_pointer_cast<IDataStateService>(started), early);
    EXPECT_EQ(DataStateService::Instance(), early);
    EXPECT_EQ(Services::GetService<IDataStateService>(), early);
    EXPECT_EQ(started->Get<int>("a.b"), 3);
    Unregister(started);
}

TEST(DataStateServiceInstance, QueueFirstThenInstance) {
    state_test::ScopedPreferences prefs;
    DataStateService::ResetForTesting();
    ASSERT_EQ(Services::GetService<IDataStateService>(), nullptr);
    const auto* entry = TypeOf<DataStateService>().GetAttribute<InitQueueServiceAttribute>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Order(), -667);
    EXPECT_EQ(entry->BindTo(), &TypeOf<IDataStateService>());

    std::shared_ptr<DataStateService> started = RunQueueEntry();
    EXPECT_EQ(DataStateService::Instance(), std::static_pointer_cast<IDataStateService>(started));
    EXPECT_EQ(TypeOf<DataStateService>().CreateInstance().As<DataStateService>(), started);  // never a second one
    Unregister(started);
}

TEST(DataStateServiceInstance, ADifferentRegistrationOfTheSameClassStillFails) {
    // A local container leaves the global one untouched. make_shared builds separate objects here,
    // without going through Instance.
    Ioc::ServiceContainer container;
    auto first = std::make_shared<DataStateService>();
    Ioc::AddSingletonService<DataStateService, IDataStateService>(container, first);
    Ioc::AddSingletonService<DataStateService, IDataStateService>(container, first);  // equal: nothing added
    EXPECT_EQ(container.GetServices<IDataStateService>()->size(), 1u);
    // Another object under the same binding is refused, though adding the same object twice was
    // accepted. The inner parentheses guard the template comma from the macro.
    EXPECT_THROW((Ioc::AddSingletonService<DataStateService, IDataStateService>(container, std::make_shared<DataStateService>())),
                 InvalidOperationException);
}
