/*
 * Drives InitializationQueue with fake services and checks start order, binding into the
 * container, error handling, the ten-second watch and the JSON configuration. The fakes note their
 * starts in one global journal, which also tells each of them whether to report at once, report an
 * error, throw or stay silent. A silent fake leaves its completion callback in the journal, and
 * the test calls it later to move the queue on. The journal has to be reset before each run, since
 * its settings and records would otherwise carry over.
 */
#include "core/startup/InitializationQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "core/ioc/ServiceContainer.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Templates.h"

using namespace Modules::General;

namespace StartupFakes {

// What the fake services did, and how each is to report.
struct Journal {
    // Names in the order of the InitializeService calls, including services that then throw or
    // never report.
    std::vector<std::string> started;
    std::map<std::string, InitializationStatus> errorOf;
    std::set<std::string> deferred;
    std::set<std::string> throws;
    // Completion callbacks of deferred services by name; calling one plays the late report.
    std::map<std::string, IInitializableService::CompleteCallback> pending;
    // Runs inside the service's start, before it reports, so a test can look at the container as
    // the service finds it.
    std::function<void(const std::string&, Ioc::IServiceContainer&)> onStart;
};
Journal journal;

// Base of the fakes that report. The journal is consulted in a fixed order: throws wins over
// deferred, deferred over errorOf, and a name found in none of them reports success at once, from
// within InitializeService.
class FakeService : public IInitializableService {
public:
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback done, ErrorCallback fail) override {
        const std::string name = Name();
        // Recorded before anything can throw or defer, so `started` means the start was tried, not
        // that it succeeded.
        journal.started.push_back(name);
        if (journal.onStart) journal.onStart(name, container);
        if (journal.throws.count(name)) throw std::runtime_error(name + " found no disk");
        if (journal.deferred.count(name)) {
            journal.pending[name] = done;
        } else if (auto it = journal.errorOf.find(name); it != journal.errorOf.end()) {
            fail(this, it->second);
        } else {
            done();
        }
    }
    virtual std::string Name() const = 0;
};

class IFakeA { public: virtual ~IFakeA() = default; };
class IFakeB { public: virtual ~IFakeB() = default; };
class IFakeC { public: virtual ~IFakeC() = default; };
class IPlain { public: virtual ~IPlain() = default; };
class IFakeComponent { public: virtual ~IFakeComponent() = default; };
MODULES_INTERFACE(IFakeA, "StartupFakes.IFakeA")
MODULES_INTERFACE(IFakeB, "StartupFakes.IFakeB")
MODULES_INTERFACE(IFakeC, "StartupFakes.IFakeC")
MODULES_INTERFACE(IPlain, "StartupFakes.IPlain")
MODULES_INTERFACE(IFakeComponent, "StartupFakes.IFakeComponent")

class FakeA : public FakeService, public IFakeA { public: std::string Name() const override { return "A"; } };
class FakeB : public FakeService, public IFakeB { public: std::string Name() const override { return "B"; } };
class FakeC : public FakeService, public IFakeC { public: std::string Name() const override { return "C"; } };
// Declares an order but no interface, so it is started without adding a binding.
class FakeUnbound : public FakeService { public: std::string Name() const override { return "Unbound"; } };
// Initializable but without the queue attribute, which is what makes the queue refuse it.
class NoDeclaration : public FakeService { public: std::string Name() const override { return "NoDeclaration"; } };
// Not an IInitializableService: it has no way to report, and it never appears in the journal.
class PlainService : public IPlain {};
// Can't be constructed by the queue itself (its type is declared without a public constructor); it
// comes from a template's scene object.
class FakeComponent : public loom::Component, public FakeService, public IFakeComponent {
public:
    std::string Name() const override { return "Component"; }
};
// Waits for the player's answer to a popup for as long as `waiting` says.
class FakeAsking : public FakeService, public IAwaitsPlayer {
public:
    std::string Name() const override { return "Asking"; }
    bool IsAwaitingPlayer() const override { return waiting; }
    // Static, so the value outlives a test; a test that relies on it sets it first.
    static inline bool waiting = true;
};

// The number in each declaration is the start order, lowest first: C (-1), B (1), A (10). Tests
// add the services in another order on purpose, so the expected C, B, A can only come from these
// numbers.
MODULES_TYPE(FakeA, "StartupFakes.FakeA", .Bases<IInitializableService, IFakeA>()
             .Attribute(InitQueueServiceAttribute::Of<IFakeA>(10)))
MODULES_TYPE(FakeB, "StartupFakes.FakeB", .Bases<IInitializableService, IFakeB>()
             .Attribute(InitQueueServiceAttribute::Of<IFakeB>(1)))
MODULES_TYPE(FakeC, "StartupFakes.FakeC", .Bases<IInitializableService, IFakeC>()
             .Attribute(InitQueueServiceAttribute::Of<IFakeC>(-1)))
MODULES_TYPE(FakeUnbound, "StartupFakes.FakeUnbound", .Bases<IInitializableService>()
             .Attribute(InitQueueServiceAttribute(5)))
MODULES_TYPE(NoDeclaration, "StartupFakes.NoDeclaration", .Bases<IInitializableService>())
MODULES_TYPE(PlainService, "StartupFakes.PlainService", .Bases<IPlain>()
             .Attribute(InitQueueServiceAttribute::Of<IPlain>(0)))
MODULES_TYPE(FakeAsking, "StartupFakes.FakeAsking", .Bases<IInitializableService, IAwaitsPlayer>()
             .Attribute(InitQueueServiceAttribute(0)))
MODULES_TYPE(FakeComponent, "StartupFakes.FakeComponent", .Bases<IInitializableService, IFakeComponent>()
             .NoPublicConstructor().Attribute(InitQueueServiceAttribute::Of<IFakeComponent>(2)))

}  // namespace StartupFakes

namespace {

using namespace StartupFakes;

// The queue keeps working on the container it was given, so the container is declared before it
// and destroyed after it. The driver comes first and outlives both.
class InitializationQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is global; without this, the deferred or throwing names of the previous test
        // would still apply.
        journal = Journal{};
        queue.SetOnComplete([this] { ++completed; });
        queue.SetOnError([this](const Object& service, InitializationStatus status) {
            errors.push_back({service, status});
        });
        // Configurations name classes by string, and these names are looked up in the registry.
        // NoDeclaration is registered too, so that its test fails on the missing attribute and not
        // on an unknown name.
        for (const Type* type : {&TypeOf<FakeA>(), &TypeOf<FakeB>(), &TypeOf<FakeC>(), &TypeOf<FakeUnbound>(),
                                 &TypeOf<NoDeclaration>(), &TypeOf<PlainService>()})
            TypeRegistry::Shared().Register(*type);
    }
    static InitializationQueueConfiguration Config(const char* json) {
        return InitializationQueueConfiguration::FromJson(nlohmann::json::parse(json));
    }

    loom::TestDriver driver;
    Ioc::ServiceContainer container;
    InitializationQueue queue{container};
    int completed = 0;
    std::vector<std::pair<Object, InitializationStatus>> errors;
};

// B holds its report back, which splits the run in two: C is finished, B is started but unbound,
// and A must not have started.
TEST_F(InitializationQueueTest, StartsByOrderAndBindsEachServiceOnlyOnItsCompletion) {
    journal.deferred = {"B"};
    std::vector<bool> aSeenAtStart;
    journal.onStart = [&](const std::string& name, Ioc::IServiceContainer& c) {
        // A has order 10 and B order 1, so A can't be in the container yet when B starts.
        if (name == "B") aSeenAtStart.push_back(c.GetService<IFakeA>() != nullptr);
    };
    int pre = 0, post = 0;
    queue.OnServicePreInit().Add([&](const Object&) { ++pre; });
    queue.OnServicePostInit().Add([&] { ++post; });
    queue.AddService<FakeA>().AddService<FakeB>().AddService<FakeC>();
    EXPECT_EQ(queue.ServicesCount(), 3);
    queue.Apply();

    EXPECT_EQ(journal.started, (std::vector<std::string>{"C", "B"}));
    EXPECT_NE(container.GetService<IFakeC>(), nullptr);
    EXPECT_EQ(container.GetService<IFakeB>(), nullptr);  // started, not reported
    EXPECT_EQ(aSeenAtStart, std::vector<bool>{false});
    // Two services were started (C and B) but just C has reported, hence 2 before and 1 after.
    EXPECT_EQ(pre, 2);
    EXPECT_EQ(post, 1);
    EXPECT_EQ(completed, 0);

    // The report continues the run within this call: B is bound, A starts and reports at once, and
    // the queue completes. The post count goes from 1 to 3 without a frame in between.
    journal.pending["B"]();
    EXPECT_EQ(journal.started, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_NE(container.GetService<IFakeB>(), nullptr);
    EXPECT_NE(container.GetService<IFakeA>(), nullptr);
    EXPECT_EQ(post, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(InitializationQueueTest, WarningGoesOnAndEveryOtherErrorStopsTheRun) {
    // Success and None are in the list as well: what counts is that the status came through the
    // error callback, and there Warning alone lets the run continue.
    for (auto status : {InitializationStatus::Warning, InitializationStatus::Failed, InitializationStatus::Skipped,
                        InitializationStatus::None, InitializationStatus::Success}) {
        SCOPED_TRACE(ToString(status));
        // A container and queue for each status, so bindings from an earlier round can't satisfy
        // the checks of a later one.
        Ioc::ServiceContainer own;
        InitializationQueue run(own);
        int done = 0;
        std::vector<InitializationStatus> reported;
        run.SetOnComplete([&] { ++done; }).SetOnError([&](const Object& service, InitializationStatus s) {
            EXPECT_TRUE(service.Is<FakeB>());
            reported.push_back(s);
        });
        journal = Journal{};
        journal.errorOf["B"] = status;
        run.AddService<FakeA>().AddService<FakeB>().AddService<FakeC>().Apply();
        EXPECT_EQ(reported, std::vector<InitializationStatus>{status});
        const bool goesOn = status == InitializationStatus::Warning;
        EXPECT_EQ(own.GetService<IFakeB>() != nullptr, goesOn);
        EXPECT_EQ(own.GetService<IFakeA>() != nullptr, goesOn);
        // C starts before B in both cases. After a warning A follows, which makes 3; otherwise the
        // run ends at B with 2.
        EXPECT_EQ(journal.started.size(), goesOn ? 3u : 2u);
        EXPECT_EQ(done, goesOn ? 1 : 0);
    }
}

// Entries are filtered before they count. FakeA has no mask and is taken, FakeB's 8 leaves it out
// silently, and FakeC's 2 lets it in. The missing class passes the mask but is not found, so it is
// logged and skipped.
TEST_F(InitializationQueueTest, ConfigurationSkipsOtherStoresAndUnknownClassesWithTheMessage) {
    loom::LogCapture capture;
    queue.Apply(Config(R"({"serviceBindings": [
        {"serviceClass": "StartupFakes.FakeA"},
        {"serviceClass": "StartupFakes.FakeB", "supportedPlarforms": 8},
        {"serviceClass": "StartupFakes.Missing", "supportedPlarforms": 31},
        {"serviceClass": "StartupFakes.FakeC", "supportedPlarforms": 2}]})"));
    // The declared order applies to configured services too: C is listed last and starts first.
    EXPECT_EQ(journal.started, (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(queue.ServicesCount(), 2);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(capture.Contains(
        "Type StartupFakes.Missing doesn't exists. Check your Initialization Queue Configurator"));
}

// The third entry carries a module after the comma yet names the same class as the first, so
// duplicates are recognised by class and not by the raw string. The extra entry is logged as an
// error, isn't counted and doesn't keep the run from completing.
TEST_F(InitializationQueueTest, ServiceListedTwiceStartsOnceAndTheRunCompletes) {
    loom::LogCapture capture;
    queue.Apply(Config(R"({"serviceBindings": [
        {"serviceClass": "StartupFakes.FakeA"},
        {"serviceClass": "StartupFakes.FakeC"},
        {"serviceClass": "StartupFakes.FakeA, Startup"}]})"));
    EXPECT_EQ(journal.started, (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(queue.ServicesCount(), 2);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(capture.Count(loom::LogLevel::Error, "StartupFakes.FakeA is listed twice"), 1u);
}

TEST_F(InitializationQueueTest, ConfigurationWithNothingForThisBuildCompletesAtOnce) {
    queue.Apply(Config(R"({"serviceBindings": [{"serviceClass": "StartupFakes.FakeA", "supportedPlarforms": 12}]})"));
    EXPECT_TRUE(journal.started.empty());
    // An empty queue still announces completion, or a caller waiting for it would wait forever.
    EXPECT_EQ(completed, 1);
}

// C stands first in the list and has the lowest order, yet it isn't started: the declarations of
// all entries are checked before the first start. The exception leaves Apply directly and does not
// pass through the error handler.
TEST_F(InitializationQueueTest, ClassWithoutDeclarationAbortsApplyBeforeAnythingStarts) {
    try {
        queue.Apply(Config(R"({"serviceBindings": [{"serviceClass": "StartupFakes.FakeC"},
            {"serviceClass": "StartupFakes.NoDeclaration"}, {"serviceClass": "StartupFakes.FakeA"}]})"));
        FAIL() << "no error";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Type NoDeclaration must implement by InitQueueServiceAttribute attribute!");
    }
    EXPECT_TRUE(journal.started.empty());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(errors.empty());
    // Adding by type refuses the class at once, before any Apply.
    EXPECT_THROW(queue.AddService<NoDeclaration>(), ArgumentException);
}

TEST_F(InitializationQueueTest, PlainAndUnboundServicesCompleteAtOnce) {
    // Taken as a baseline because the count may include entries that aren't the test's own.
    const int before = container.Count();
    queue.AddService<PlainService>().AddService<FakeUnbound>().Apply();
    EXPECT_NE(container.GetService<IPlain>(), nullptr);
    EXPECT_EQ(journal.started, std::vector<std::string>{"Unbound"});
    // One new binding, for IPlain; the unbound service has no interface to be bound under.
    EXPECT_EQ(container.Count(), before + 1);
    EXPECT_EQ(completed, 1);
}

// Two entries use the same service class with different templates. The first template's object
// carries the component, which is started and bound; the second object lacks it, so nothing starts
// for it and the run completes all the same.
TEST_F(InitializationQueueTest, TemplateServiceIsTheComponentOfAPersistentObject) {
    loom::Templates::Register("FakeComponentTemplate", [](loom::SceneObject* parent) {
        auto* root = loom::SceneObject::Create("FakeComponentObject", parent);
        root->AddComponent<FakeComponent>();
        return root;
    });
    loom::Templates::Register("NoComponentTemplate", [](loom::SceneObject* parent) {
        return loom::SceneObject::Create("Empty", parent);
    });
    queue.AddService<FakeComponent>("FakeComponentTemplate").AddService<FakeComponent>("NoComponentTemplate").Apply();
    auto bound = container.GetService<IFakeComponent>();
    ASSERT_NE(bound, nullptr);
    auto* object = loom::SceneObject::Find("FakeComponentObject");
    ASSERT_NE(object, nullptr);
    // The component and the bound service are compared as IFakeComponent, since the interface part
    // of an object with several bases can have another address than the object itself.
    EXPECT_EQ(dynamic_cast<IFakeComponent*>(object->GetComponent<FakeComponent>()), bound.get());
    EXPECT_EQ(journal.started, std::vector<std::string>{"Component"});
    EXPECT_EQ(completed, 1);
    // Templates are registered by name outside the fixture, so they don't go away with it.
    loom::Templates::Unregister("FakeComponentTemplate");
    loom::Templates::Unregister("NoComponentTemplate");
}

TEST_F(InitializationQueueTest, AssetServiceIsTheGivenObject) {
    auto asset = std::make_shared<FakeC>();
    queue.AddService<FakeC>(asset).Apply();
    // The same address means the queue bound the given asset and did not create a FakeC of its
    // own.
    EXPECT_EQ(container.GetService<IFakeC>().get(), static_cast<IFakeC*>(asset.get()));
}

// B never reports. After 9 seconds nothing has happened; 2 more make 11, past the limit of ten,
// and the queue logs B's name and goes on to A.
TEST_F(InitializationQueueTest, ServiceSilentForTenSecondsIsNamedOnceAndPassedOver) {
    loom::LogCapture capture;
    journal.deferred = {"B"};
    queue.AddService<FakeB>().AddService<FakeA>().Apply();
    driver.RunSeconds(9);
    EXPECT_FALSE(capture.Contains("StartupFakes.FakeB"));
    EXPECT_EQ(journal.started, std::vector<std::string>{"B"});
    driver.RunSeconds(2);
    EXPECT_EQ(capture.Count(loom::LogLevel::Warning, "StartupFakes.FakeB has not reported"), 1u);
    EXPECT_EQ(journal.started, (std::vector<std::string>{"B", "A"}));
    EXPECT_NE(container.GetService<IFakeA>(), nullptr);
    // Being passed over is not success: B stays unbound although the run has completed without it.
    EXPECT_EQ(container.GetService<IFakeB>(), nullptr);
    EXPECT_EQ(completed, 1);
    // Runs well past a second interval of ten seconds to show that the warning isn't repeated.
    driver.RunSeconds(20);
    EXPECT_EQ(capture.Count(loom::LogLevel::Warning, "StartupFakes.FakeB"), 1u);

    // A late report binds the service and starts or completes nothing more.
    journal.pending["B"]();
    EXPECT_NE(container.GetService<IFakeB>(), nullptr);
    EXPECT_EQ(journal.started, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(errors.empty());
}

// Sixty seconds are six times the limit, but IsAwaitingPlayer returns true throughout, so the
// silence isn't held against the service. A, with order 10 against 0, has to wait for the answer.
TEST_F(InitializationQueueTest, ServiceWaitingForThePlayerIsNeverPassedOver) {
    loom::LogCapture capture;
    // SetUp doesn't register this type.
    TypeRegistry::Shared().Register(TypeOf<FakeAsking>());
    journal.deferred = {"Asking"};
    FakeAsking::waiting = true;
    queue.AddService<FakeAsking>().AddService<FakeA>().Apply();
    driver.RunSeconds(60);
    EXPECT_EQ(journal.started, std::vector<std::string>{"Asking"});
    EXPECT_FALSE(capture.Contains("has not reported"));
    journal.pending["Asking"]();  // the player answered
    EXPECT_EQ(journal.started, (std::vector<std::string>{"Asking", "A"}));
    EXPECT_EQ(completed, 1);
}

// The exception doesn't leave Apply. It becomes a Failed report to the error handler and its text
// goes into the log; like other failures it ends the run, so A (order 10) never starts.
TEST_F(InitializationQueueTest, ServiceThatThrowsIsReportedAsFailedAndStopsTheRun) {
    loom::LogCapture capture;
    journal.throws = {"B"};
    queue.AddService<FakeA>().AddService<FakeB>().AddService<FakeC>().Apply();
    EXPECT_EQ(journal.started, (std::vector<std::string>{"C", "B"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].first.Is<FakeB>());
    EXPECT_EQ(errors[0].second, InitializationStatus::Failed);
    EXPECT_TRUE(capture.Contains("StartupFakes.FakeB failed to start: B found no disk"));
    EXPECT_EQ(container.GetService<IFakeB>(), nullptr);
    EXPECT_EQ(container.GetService<IFakeA>(), nullptr);
    EXPECT_EQ(completed, 0);
    // Longer than the ten-second limit: a failed service still under watch would be passed over
    // here, and A would start as a third service.
    driver.RunSeconds(15);  // nothing is left waiting for the watch
    EXPECT_EQ(journal.started.size(), 2u);
}

// The binding lives only as long as the scene object that owns the component. Otherwise the
// container would keep handing out a component that has been destroyed.
TEST_F(InitializationQueueTest, TemplateServiceIsUnboundWhenItsObjectIsDestroyed) {
    loom::Templates::Register("FakeComponentTemplate", [](loom::SceneObject* parent) {
        auto* root = loom::SceneObject::Create("FakeComponentObject", parent);
        root->AddComponent<FakeComponent>();
        return root;
    });
    queue.AddService<FakeComponent>("FakeComponentTemplate").Apply();
    ASSERT_NE(container.GetService<IFakeComponent>(), nullptr);
    loom::Destroy(loom::SceneObject::Find("FakeComponentObject"));
    // The checks come after a frame has run, not right after Destroy.
    driver.RunFrames(1);
    EXPECT_EQ(loom::SceneObject::Find("FakeComponentObject"), nullptr);
    EXPECT_EQ(container.GetService<IFakeComponent>(), nullptr);
    loom::Templates::Unregister("FakeComponentTemplate");
}

TEST_F(InitializationQueueTest, SecondReportOfAServiceIsIgnored) {
    journal.deferred = {"C"};
    queue.AddService<FakeC>().AddService<FakeA>().Apply();
    auto done = journal.pending["C"];
    done();
    // The first call has already started A and completed the run; this one must neither start A
    // again nor raise the completion count to 2.
    done();
    EXPECT_EQ(journal.started, (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(completed, 1);
}

TEST(InitializationQueueConfigurationTest, EditingFindsEntriesByQualifiedName) {
    InitializationQueueConfiguration configuration;
    configuration.AddBinding(&TypeOf<FakeA>(), "", "", SupportedPlarforms::Google);
    // Same class as the line above: the entry is replaced, not added, so the size stays 1 and the
    // template becomes "T".
    configuration.AddBinding(&TypeOf<FakeA>(), "T", "", SupportedPlarforms::All);
    // A null type adds nothing, and looking one up gives null.
    configuration.AddBinding(nullptr, "", "", SupportedPlarforms::All);
    ASSERT_EQ(configuration.ServiceBindings().size(), 1u);
    EXPECT_EQ(configuration.GetBinding(&TypeOf<FakeA>())->serviceTemplate, "T");
    EXPECT_EQ(configuration.GetBinding(nullptr), nullptr);
    configuration.RemoveBinding(&TypeOf<FakeA>());
    EXPECT_TRUE(configuration.ServiceBindings().empty());
}

}  // namespace
