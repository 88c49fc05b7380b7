/*
 * Checks the engine's frame loop and what hangs on it: the order of phases, time and pacing,
 * input, application events, launch options, extensions and the choice of the current engine. Most
 * tests own a TestDriver, which moves time on by a set step per frame, so frame counts and sums of
 * time can be stated in advance. Static calls such as those on Time and Input answer for the
 * driver's engine, so the driver is made first. Pointer events are queued and show only in the
 * next frame, which is why a frame runs between an event and its check.
 */
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <string>
#include <vector>

namespace {

using loom::SceneObject;

// All parts of a frame write into one log, so the whole order is compared at once. Posted work
// runs before the platform polls, an Update hook runs after the components' Update but before
// LateUpdate, and the EndOfFrame hook follows Present. The second frame lacks both the posted
// entry, which runs once, and the removed hook.
TEST(EngineLoop, FrameOrderOfPlatformHooksAndQueue) {
    // Declared before the driver, so it outlives the platform, component and hooks that write into
    // it.
    std::vector<std::string> log;
    struct Recording : loom::IPlatform {
        std::vector<std::string>* log;
        explicit Recording(std::vector<std::string>* l) : log(l) {}
        void PollEvents(loom::Engine&) override { log->push_back("poll"); }
        void Render(loom::Engine&) override { log->push_back("render"); }
        void Present(loom::Engine&) override { log->push_back("present"); }
    };
    struct Updater : loom::Component {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back("update"); }
        void LateUpdate() override { log->push_back("late"); }
    };
    loom::TestDriver driver;
    auto& engine = driver.GetEngine();
    engine.SetPlatform(std::make_unique<Recording>(&log));
    SceneObject::Create("U")->AddComponent<Updater>()->log = &log;
    engine.AddFrameHook(loom::FramePhase::EndOfFrame, [&] { log.push_back("end"); });
    auto hook = engine.AddFrameHook(loom::FramePhase::Update, [&] { log.push_back("hook"); });
    loom::MainThreadQueue::Shared().Post([&] { log.push_back("queued"); });
    driver.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"queued", "poll", "update", "hook", "late", "render", "present", "end"}));
    engine.RemoveFrameHook(hook);
    log.clear();
    driver.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"poll", "update", "late", "render", "present", "end"}));
}

// Four frames of 0.25 s make 1.0 s. At half scale two more frames add 0.25 s of scaled and 0.5 s
// of unscaled time, hence 1.25 and 1.5.
TEST(EngineLoop, TimeOnAFixedStepWithScaleAndClamp) {
    loom::TestDriver driver(0.25);
    driver.RunFrames(4);
    EXPECT_EQ(loom::Time::FrameCount(), 4);
    EXPECT_DOUBLE_EQ(loom::Time::ScaledTime(), 1.0);
    loom::Time::SetTimeScale(0.5f);
    driver.RunFrames(2);
    EXPECT_FLOAT_EQ(loom::Time::DeltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(loom::Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(loom::Time::ScaledTime(), 1.25);
    EXPECT_DOUBLE_EQ(loom::Time::UnscaledTime(), 1.5);
    driver.AdvanceTime(100);  // a long gap counts as one maximum delta
    driver.RunFrames(1);
    EXPECT_FLOAT_EQ(loom::Time::UnscaledDeltaTime(), 1.0f / 3.0f);
    // The clamp limits the frame's delta but not real time: 1.5 + 100 + 0.25 = 101.75.
    EXPECT_NEAR(loom::Time::RealtimeSinceStartup(), 101.75, 1e-9);
}

// Ten frames of 0.1 s make one second, which holds twenty fixed steps of 0.05 s. Inside
// FixedUpdate the delta reads as the fixed step and not as the frame's 0.1 s.
TEST(EngineLoop, FixedUpdateRunsAtItsOwnRate) {
    struct Fixed : loom::Component {
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++steps;
            seenDelta = loom::Time::DeltaTime();
        }
    };
    loom::TestDriver driver(0.1);
    loom::Time::SetFixedDeltaTime(0.05f);
    auto* f = SceneObject::Create("F")->AddComponent<Fixed>();
    driver.RunFrames(10);
    EXPECT_EQ(f->steps, 20);
    EXPECT_FLOAT_EQ(f->seenDelta, 0.05f);
}

TEST(EngineLoop, RunStopsAtTheLimitOrOnQuit) {
    loom::TestDriver driver(0.1);
    auto& engine = driver.GetEngine();
    EXPECT_EQ(engine.Run(-1, 1.0), 10);
    struct Quitter : loom::Component {
        void Update() override {
            if (loom::Time::FrameCount() == 13) loom::Application::Quit();
        }
    };
    SceneObject::Create("Q")->AddComponent<Quitter>();
    EXPECT_EQ(engine.Run(100), 3);
}

// A windowed frame sleeps out the rest of its share of a second: the target frame rate when set,
// else the platform's cap (a display that does not hold presents to its refresh rate), else none.
TEST(EngineLoop, WindowedFramesArePacedToTheTargetOrThePlatformsCap) {
    // The wait is the frame's share less the time already spent: at 60 per second and 4 ms spent,
    // 16.67 - 4 = 12.67 ms. At 120 the share is 8.33 ms, so 20 ms spent would give a negative
    // wait, which is held at 0. A target of -1 and a cap of 0 both stand for none.
    const struct {
        int target;
        int cap;
        double elapsed;
        double wait;
    } cases[] = {
        {60, 0, 0.004, 1.0 / 60 - 0.004},  // the target
        {-1, 60, 0.004, 1.0 / 60 - 0.004}, // no target: the platform's cap
        {30, 60, 0.010, 1.0 / 30 - 0.010}, // a target wins over the cap
        {-1, 0, 0.004, 0.0},               // neither: unpaced
        {-1, 120, 0.020, 0.0},             // a frame longer than its share does not sleep
    };
    for (const auto& c : cases) {
        // The start of the frame and the present time are passed in, so the sum can be checked
        // without sleeping.
        EXPECT_NEAR(loom::Engine::PacingWait(c.target, c.cap, 100.0, 100.0 + c.elapsed), c.wait, 1e-9)
            << c.target << " " << c.cap << " " << c.elapsed;
    }
    EXPECT_EQ(loom::HeadlessPlatform().FrameRateCap(), 0);
}

// Down and Up are edges, true only in the frame that takes the event in, while Held lasts from the
// press to the release. The touch list empties by the frame after the release.
TEST(EngineLoop, PointerInputFromScriptedEvents) {
    loom::TestDriver driver;
    driver.PointerDown({10, 20});
    EXPECT_FALSE(loom::Input::PointerHeld()) << "takes effect next frame";
    driver.RunFrames(1);
    EXPECT_TRUE(loom::Input::PointerDown());
    EXPECT_TRUE(loom::Input::PointerHeld());
    EXPECT_EQ(loom::Input::PointerPosition(), loom::Vec2(10, 20));
    driver.PointerMove({30, 40});
    driver.RunFrames(1);
    EXPECT_FALSE(loom::Input::PointerDown());
    EXPECT_TRUE(loom::Input::PointerHeld());
    EXPECT_EQ(loom::Input::PointerPosition(), loom::Vec2(30, 40));
    // GetTouch(0) needs a touch to be there, so the count is asserted first.
    ASSERT_EQ(loom::Input::TouchCount(), 1u);
    EXPECT_EQ(loom::Input::GetTouch(0).phase, loom::TouchPhase::Moved);
    driver.PointerUp({35, 45});
    driver.RunFrames(1);
    EXPECT_TRUE(loom::Input::PointerUp());
    EXPECT_FALSE(loom::Input::PointerHeld());
    driver.RunFrames(1);
    EXPECT_FALSE(loom::Input::PointerUp());
    EXPECT_EQ(loom::Input::TouchCount(), 0u);
}

// Suppressing hides the pointer and its touches from readers for the rest of the frame but keeps
// the state underneath. Both buttons therefore still read as held one frame later, while the
// secondary button's down edge has passed.
TEST(EngineLoop, SecondaryButtonAndSuppressedFrame) {
    loom::TestDriver driver;
    auto& input = driver.GetEngine().GetInput();
    input.QueueSecondaryDown({5, 5});
    driver.PointerDown({1, 1});
    driver.RunFrames(1);
    EXPECT_TRUE(loom::Input::SecondaryDown());
    EXPECT_TRUE(loom::Input::PointerDown());
    loom::Input::SuppressThisFrame();
    EXPECT_FALSE(loom::Input::PointerDown());
    EXPECT_FALSE(loom::Input::PointerHeld());
    EXPECT_EQ(loom::Input::TouchCount(), 0u);
    driver.RunFrames(1);
    EXPECT_TRUE(loom::Input::PointerHeld()) << "the next frame sees the input again";
    EXPECT_FALSE(loom::Input::SecondaryDown());
    EXPECT_TRUE(loom::Input::SecondaryHeld());
}

// The numbers after the positions tell the fingers apart. Finger 2 is dropped at its press, so its
// release must not end finger 1's hold.
TEST(EngineLoop, SecondFingerIgnoredWithMultiTouchOff) {
    loom::TestDriver driver;
    loom::Input::SetMultiTouchEnabled(false);
    driver.PointerDown({1, 1}, 1);
    driver.PointerDown({2, 2}, 2);
    driver.RunFrames(1);
    EXPECT_EQ(loom::Input::TouchCount(), 1u);
    driver.PointerUp({2, 2}, 2);  // the ignored finger lifts: nothing happens
    driver.RunFrames(1);
    EXPECT_TRUE(loom::Input::PointerHeld());
    loom::Input::SetMultiTouchEnabled(true);
    driver.PointerDown({3, 3}, 3);
    driver.RunFrames(1);
    // Fingers 1 and 3 make two; the press ignored earlier does not come back when multi-touch is
    // turned on.
    EXPECT_EQ(loom::Input::TouchCount(), 2u);
    EXPECT_EQ(loom::Input::PointerPosition(), loom::Vec2(1, 1)) << "the first finger stays primary";
}

// Events go out on a change of state and not on each call, so the repeated pause and the repeated
// quit leave one entry each. The disabled component hears nothing, and the subscriber gets the two
// pause changes as true and then false.
TEST(EngineLoop, ApplicationEventsReachActiveComponentsAndSubscribers) {
    struct Listener : loom::Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    loom::TestDriver driver;
    auto* on = SceneObject::Create("On")->AddComponent<Listener>();
    auto* off = SceneObject::Create("Off")->AddComponent<Listener>();
    off->SetEnabled(false);
    std::vector<bool> pauses;
    loom::Application::PauseChanged().Add([&](bool p) { pauses.push_back(p); });
    driver.Pause(true);
    driver.Pause(true);  // no change, no event
    driver.Focus(false);
    driver.Pause(false);
    driver.Quit();
    driver.Quit();
    EXPECT_EQ(on->seen, (std::vector<std::string>{"pause", "blur", "resume", "quit"}));
    EXPECT_TRUE(off->seen.empty());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(loom::Application::IsFocused());
}

TEST(LaunchOptions, ReadsTheCommandLine) {
    // For a rejected command line check stays null; for an accepted one it picks the group of
    // expectations below.
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* check;
    };
    // Values may follow as the next argument or after an equals sign, but plain flags such as
    // headless and help accept none. Numbers must be whole tokens within range: 3x fails, and so
    // does a step of 0.0009. The endpoint options take http addresses on the local machine only,
    // and the whole host has to match, so a local address used as the start of a longer name is
    // refused.
    const std::vector<Case> cases = {
        {{"--headless", "--frames", "30", "--step", "0.1"}, true, "frames"},
        {{"--seconds=2.5", "--scene", "MainScene", "--data-dir", "/tmp/x"}, true, "seconds"},
        {{"--help"}, true, "help"},
        {{"--frames", "-1"}, false, nullptr},
        {{"--frames", "3x"}, false, nullptr},
        {{"--step", "0"}, false, nullptr},
        {{"--step", "1e-300"}, false, nullptr},
        {{"--step", "0.0009"}, false, nullptr},
        {{"--frames", "99999999999"}, false, nullptr},
        {{"--seconds", "1e300"}, false, nullptr},
        {{"--headless=yes"}, false, nullptr},
        {{"--help=1"}, false, nullptr},
        {{"--seconds"}, false, nullptr},
        {{"--bogus"}, false, nullptr},
        {{"--ab-endpoint", "http://127.0.0.1:8765", "--geo-endpoint=http://localhost:8765/api", "--store-host",
          "http://[::1]:8765"},
         true, "endpoints"},
        {{"--ab-endpoint", "https://ab.example.com"}, false, nullptr},
        {{"--geo-endpoint", "http://10.0.0.1/api"}, false, nullptr},
        {{"--store-host", "http://127.0.0.1.example.com"}, false, nullptr},
        {{"--store-host", "file:///etc/passwd"}, false, nullptr},
        {{"--ab-endpoint"}, false, nullptr},
    };
    for (const auto& c : cases) {
        // The first entry stands for the program's name, as in a real argv, and is not read as an
        // option.
        std::vector<const char*> argv{"tavolin"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto o = loom::LaunchOptions::Parse(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(o.error.empty(), c.ok) << c.args.front() << ": " << o.error;
        // Rejected cases must leave here, because building a string from their null check would be
        // undefined.
        if (!c.ok) continue;
        std::string check = c.check;
        if (check == "frames") {
            EXPECT_TRUE(o.headless);
            EXPECT_EQ(o.frames, 30);
            EXPECT_DOUBLE_EQ(o.step, 0.1);
            // No scene was given in this case, so this is the default.
            EXPECT_EQ(o.scene, "Boot");
        } else if (check == "seconds") {
            EXPECT_FALSE(o.headless);
            EXPECT_EQ(o.seconds, 2.5);
            EXPECT_EQ(o.scene, "MainScene");
            EXPECT_EQ(o.dataDir, "/tmp/x");
        } else if (check == "endpoints") {
            EXPECT_EQ(o.abEndpoint, "http://127.0.0.1:8765");
            EXPECT_EQ(o.geoEndpoint, "http://localhost:8765/api");
            EXPECT_EQ(o.storeHost, "http://[::1]:8765");
        } else {
            EXPECT_TRUE(o.help);
        }
    }
}

}  // namespace

namespace {

// Takes the engine in its constructor, so the test can see that an extension is handed the engine
// it belongs to.
struct Tally {
    explicit Tally(loom::Engine& e) : engine(&e) {}
    loom::Engine* engine;
    int uses = 0;
};

// The two increments reach the same object, which gives 2, and FindExtension only looks: it
// returns null before the first use. The other engine has no Tally either, so extensions are kept
// per engine.
TEST(EngineLoop, ExtensionsAreMadeOnceAndDieWithTheirEngine) {
    std::weak_ptr<int> alive;
    {
        loom::TestDriver driver;
        auto& engine = driver.GetEngine();
        EXPECT_EQ(engine.FindExtension<Tally>(), nullptr);
        engine.Extension<Tally>().uses++;
        engine.Extension<Tally>().uses++;
        EXPECT_EQ(engine.FindExtension<Tally>()->uses, 2);
        EXPECT_EQ(engine.Extension<Tally>().engine, &engine);
        auto shared = std::make_shared<int>(1);
        alive = shared;
        // The move leaves the engine with the only strong reference, so the weak pointer expires
        // only if the extension is destroyed along with the engine.
        engine.Extension<std::shared_ptr<int>>() = std::move(shared);
        loom::TestDriver other;
        EXPECT_EQ(other.GetEngine().FindExtension<Tally>(), nullptr);
    }
    EXPECT_TRUE(alive.expired());
}

}  // namespace

namespace {

// Engines go in the order second, third, first. Removing the second leaves the third current, and
// removing the third must then skip the second, already gone, and fall back to the first.
TEST(EngineLoop, CurrentEngineIsTheLastLiveOneWhateverTheOrderOfTeardown) {
    auto first = std::make_unique<loom::TestDriver>();
    auto second = std::make_unique<loom::TestDriver>();
    auto* third = new loom::TestDriver();
    EXPECT_EQ(&loom::Engine::Current(), &third->GetEngine());
    second.reset();
    EXPECT_EQ(&loom::Engine::Current(), &third->GetEngine());
    delete third;
    EXPECT_EQ(&loom::Engine::Current(), &first->GetEngine());
    first->RunSeconds(0.5);
    // Half a second at the default step of 1/60 s is 30 frames, all of them counted on the first
    // engine alone.
    EXPECT_EQ(first->GetEngine().FrameCount(), 30);
}

}  // namespace

namespace {

// The clock set on a driver belongs to its engine: the inner engine hides it while alive, and it
// shows again once the inner one is gone.
TEST(EngineLoop, WallClockFollowsTheCurrentEngineAndGoesWithIt) {
    using std::chrono::system_clock;
    const auto fixed = system_clock::time_point(std::chrono::seconds(1'700'000'000));
    auto outer = std::make_unique<loom::TestDriver>();
    outer->SetWallClock([fixed] { return fixed; });
    EXPECT_EQ(loom::WallClock::Now(), fixed);
    outer->RunFrames(3);  // frames do not move it
    EXPECT_EQ(loom::WallClock::Now(), fixed);
    {
        loom::TestDriver inner;  // a fresh engine reads the system clock
        // The reading must fall between two readings of the system clock, which proves its source
        // without needing an exact value.
        const auto before = system_clock::now();
        const auto read = loom::WallClock::Now();
        EXPECT_GE(read, before);
        EXPECT_LE(read, system_clock::now());
    }
    EXPECT_EQ(loom::WallClock::Now(), fixed);  // back to the outer engine's
    // An empty function takes the override away, so the time moves off the fixed value.
    outer->SetWallClock({});
    EXPECT_NE(loom::WallClock::Now(), fixed);
}

}  // namespace
