/*
 * Runs the service start-up with three fake services whose answers each test can choose, and
 * checks when the game's boot callback fires. The fixture registers the fakes, gives the state
 * object a queue configuration with all three and counts callbacks; Boot starts the queue and
 * RunSeconds moves the clock. Whatever a service answers, the callback must come exactly once,
 * except that an open question to the player holds it back. The answers map is global, so it is
 * set again for each test.
 */
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ioc/ServiceContainer.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/startup/InitializationQueue.h"
#include "core/startup/PlayerAnswerWait.h"
#include "game/state/GameSession.h"
#include "tests/game/state/StateFixture.h"

using namespace Modules::General;

namespace GameFakes {

// How each fake answers: "ok", "warning", "failed" or "silent" (never).
std::map<std::string, std::string> answers;

class FakeService : public IInitializableService {
public:
    // Looks the answer up when the queue gets to the service, so a test may change it up to Boot.
    // "popup" opens a player wait and reports nothing, "silent" just reports nothing, and a text
    // without its own branch, such as "ok", completes.
    void InitializeService(Ioc::IServiceContainer&, CompleteCallback done, ErrorCallback fail) override {
        const std::string& answer = answers[Name()];
        if (answer == "warning") fail(this, InitializationStatus::Warning);
        else if (answer == "failed") fail(this, InitializationStatus::Failed);
        else if (answer == "popup") PlayerAnswerWait::Begin();
        else if (answer != "silent") done();
    }
    virtual std::string Name() const = 0;
};

// Three separate interfaces, so a test can ask the container for each and see how far the queue
// got.
class IFirst { public: virtual ~IFirst() = default; };
class ISecond { public: virtual ~ISecond() = default; };
class IThird { public: virtual ~IThird() = default; };
MODULES_INTERFACE(IFirst, "GameFakes.IFirst")
MODULES_INTERFACE(ISecond, "GameFakes.ISecond")
MODULES_INTERFACE(IThird, "GameFakes.IThird")

class First : public FakeService, public IFirst { public: std::string Name() const override { return "First"; } };
class Second : public FakeService, public ISecond { public: std::string Name() const override { return "Second"; } };
class Third : public FakeService, public IThird { public: std::string Name() const override { return "Third"; } };

// The numbers 1 to 3 agree with the order of the bindings in the fixture, with Second in the
// middle: its answer decides whether Third is reached.
MODULES_TYPE(First, "GameFakes.First", .Bases<IInitializableService, IFirst>().Attribute(InitQueueServiceAttribute::Of<IFirst>(1)))
MODULES_TYPE(Second, "GameFakes.Second", .Bases<IInitializableService, ISecond>().Attribute(InitQueueServiceAttribute::Of<ISecond>(2)))
MODULES_TYPE(Third, "GameFakes.Third", .Bases<IInitializableService, IThird>().Attribute(InitQueueServiceAttribute::Of<IThird>(3)))

}  // namespace GameFakes

namespace {

class ServiceStartup : public StateFixture {
protected:
    // Queue, configuration and hooks are all in place before a test calls Boot. The registration
    // hook only notes the project name, so no real settings are involved here.
    ServiceStartup() {
        GameFakes::answers = {{"First", "ok"}, {"Second", "ok"}, {"Third", "ok"}};
        for (const Type* type : {&TypeOf<GameFakes::First>(), &TypeOf<GameFakes::Second>(), &TypeOf<GameFakes::Third>()})
            TypeRegistry::Shared().Register(*type);
        Sp().SetInitializationQueue(&queue_);
        Sp().SetQueueConfiguration(InitializationQueueConfiguration::FromJson(nlohmann::json::parse(R"({"serviceBindings": [
            {"serviceClass": "GameFakes.First"}, {"serviceClass": "GameFakes.Second"}, {"serviceClass": "GameFakes.Third"}]})")));
        StatePersister::registerServiceSettings = [this](StatePersister&, const std::string& project) {
            projects_.push_back(project);
        };
        StatePersister::initializeAdsFacade = [this] { ++adsFacade_; };
        engine_.RunFrame();
    }
    // The player wait and the hooks are static. Resetting them keeps a wait left open by one test
    // from holding back the next, and keeps the hooks from calling into a destroyed fixture.
    ~ServiceStartup() override {
        PlayerAnswerWait::ResetForTesting();
        StatePersister::registerServiceSettings = nullptr;
        StatePersister::initializeAdsFacade = nullptr;
    }
    void Boot() {
        Sp().InitServices([this] {
            ++booted_;
            Sp().Session().startOvServicesLoaded = true;
        });
    }
    // Ten frames of 0.1 s per second, with fractions of a frame cut off: 2.5 gives 25 frames. The
    // small steps let timeouts be noticed close to when they fall due.
    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            engine_.AdvanceClock(0.1);
            engine_.RunFrame();
        }
    }
    std::size_t ErrorLines(const std::string& text) const { return log_.Count(loom::LogLevel::Error, text); }

    // Declared before queue_, which is built from it and must not outlive it.
    Ioc::ServiceContainer container_;
    InitializationQueue queue_{container_};
    std::vector<std::string> projects_;
    int booted_ = 0;
    int adsFacade_ = 0;
};

// A warning from Second doesn't stop the queue: Third is still registered, start-up counts as
// complete and the message is logged below error level.
TEST_F(ServiceStartup, CompletedQueueBootsOnceAndAWarningOnlyLogs) {
    GameFakes::answers["Second"] = "warning";
    Boot();
    EXPECT_EQ(booted_, 1);
    EXPECT_TRUE(Sp().Session().startOvServicesLoaded);
    EXPECT_TRUE(Sp().ServicesInitialisationIsComplete());
    EXPECT_EQ(adsFacade_, 1);
    EXPECT_EQ(projects_, std::vector<std::string>{"tavolin"});
    // Logged as a warning: the queue goes on.
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning, "[SP] InitializationQueue_OnError GameFakes.Second Warning"), 1u);
    EXPECT_EQ(ErrorLines("[SP] InitializationQueue_OnError"), 0u);
    EXPECT_NE(container_.GetService<GameFakes::IThird>(), nullptr);

    // A later call answers at once and starts nothing again.
    int again = 0;
    Sp().InitServices([&] { ++again; });
    EXPECT_EQ(again, 1);
    EXPECT_EQ(projects_.size(), 1u);
    // Twelve more seconds of frames, to catch a leftover timer calling the boot callback again.
    RunSeconds(12);
    EXPECT_EQ(booted_, 1);
}

// A failure ends the queue at Second: First stays available and Third is never registered. The
// game still boots, but start-up doesn't count as complete, so callers have to check for missing
// services.
TEST_F(ServiceStartup, FailingServiceStopsTheQueueButTheGameBootsWithoutTheRest) {
    GameFakes::answers["Second"] = "failed";
    Boot();
    EXPECT_EQ(booted_, 1);
    EXPECT_FALSE(Sp().ServicesInitialisationIsComplete());
    EXPECT_EQ(ErrorLines("[SP] InitializationQueue_OnError GameFakes.Second Failed"), 1u);
    EXPECT_NE(container_.GetService<GameFakes::IFirst>(), nullptr);
    EXPECT_EQ(container_.GetService<GameFakes::IThird>(), nullptr);
    RunSeconds(12);
    EXPECT_EQ(booted_, 1);
}

// With a limit of 3 s, the 2.5 s run is too short and the next second brings the total to 3.5 s,
// past the limit. The silent service isn't in the container afterwards.
TEST_F(ServiceStartup, SilentServiceTimesOutOnceAfterTheSetting) {
    GameFakes::answers["Second"] = "silent";
    Sp().SetServiceStartTimeout(3.0);
    Boot();
    EXPECT_EQ(booted_, 0);
    RunSeconds(2.5);
    EXPECT_EQ(booted_, 0);
    RunSeconds(1.0);
    EXPECT_EQ(booted_, 1);
    EXPECT_EQ(ErrorLines("Second has not answered within 3 s"), 1u);
    EXPECT_EQ(container_.GetService<GameFakes::ISecond>(), nullptr);
    RunSeconds(5);
    EXPECT_EQ(booted_, 1);
}

// Twelve seconds pass with a 3 s limit and nothing times out, because the player wait is open.
// Once it ends the count starts from zero: 2.5 s is still within the limit, 3.5 s is past it.
TEST_F(ServiceStartup, AServiceWaitingForThePlayersAnswerIsNotGivenUpOnAndCountsAfreshAfterIt) {
    GameFakes::answers["Second"] = "popup";
    Sp().SetServiceStartTimeout(3.0);
    Boot();
    RunSeconds(12);
    EXPECT_EQ(booted_, 0);
    EXPECT_EQ(ErrorLines("has not answered within"), 0u);
    PlayerAnswerWait::End();  // the player answered, but the service has not reported yet
    RunSeconds(2.5);
    EXPECT_EQ(booted_, 0);
    RunSeconds(1.0);
    EXPECT_EQ(booted_, 1);
    EXPECT_EQ(ErrorLines("Second has not answered within 3 s"), 1u);
}

// No configuration means nothing to wait for, so the callback has run by the time Boot returns,
// and registration has still happened once.
TEST_F(ServiceStartup, WithoutAQueueConfigurationTheGameStillBoots) {
    Sp().SetQueueConfiguration(std::nullopt);
    Boot();
    EXPECT_EQ(booted_, 1);
    EXPECT_EQ(projects_.size(), 1u);
    // This test sets no timeout of its own, so the default must still be in force.
    EXPECT_EQ(Sp().ServiceStartTimeout(), StatePersister::kDefaultServiceStartTimeoutSeconds);
}

}  // namespace
