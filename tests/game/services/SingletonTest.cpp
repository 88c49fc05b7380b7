/*
 * Checks two base classes that give a component type one shared instance. Instance() takes a
 * component already placed in a scene or creates a persistent object for it, and once an instance
 * was destroyed it returns null until the type is reset. Both bases follow the same rules, but
 * Singleton writes to the log and ZvSingleton stays silent. The instance and the destroyed mark
 * are static per type, hence the resets around each test.
 */
#include "game/services/Singleton.h"
#include "game/services/ZvSingleton.h"

#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace singleton_test {

// Namespace and class name appear, joined by a dot, in the object names and log lines expected
// below, so renaming either means changing those strings.
class Locator : public Singleton<Locator> {};

}  // namespace singleton_test

namespace Zv {

class Clock : public ZvSingleton<Clock> {};

}  // namespace Zv

namespace {

using singleton_test::Locator;

class SingletonBases : public ::testing::Test {
protected:
    SingletonBases() {
        Locator::ResetForTesting();
        Zv::Clock::ResetForTesting();
    }
    ~SingletonBases() override {
        // Goes before the resets: an instance destroyed during shutdown marks its type as ended,
        // and a reset made earlier would be undone for the next test.
        engine_.Shutdown();
        Locator::ResetForTesting();
        Zv::Clock::ResetForTesting();
    }

    // Declared before the engine, so it is destroyed after it and still captures what the engine
    // logs while going down.
    loom::LogCapture log_;
    loom::Engine engine_;
};

TEST_F(SingletonBases, FirstAccessCreatesOnePersistentNamedObject) {
    Locator* first = Locator::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "(singleton) singleton_test.Locator");
    EXPECT_TRUE(first->Owner().GetScene()->IsPersistent());
    EXPECT_EQ(log_.Count(loom::LogLevel::Info, "'(singleton) singleton_test.Locator' was created"), 1u);
    EXPECT_EQ(Locator::Instance(), first);
    EXPECT_EQ(loom::SceneObject::FindComponents<Locator>().size(), 1u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Info, "[Singleton]"), 1u);  // later accesses search nothing

    Zv::Clock* clock = Zv::Clock::Instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Owner().Name(), "(singleton) Zv.Clock");
    EXPECT_TRUE(clock->Owner().GetScene()->IsPersistent());
    EXPECT_EQ(Zv::Clock::Instance(), clock);
}

TEST_F(SingletonBases, PlacedInstanceIsFoundAndNamedInTheLog) {
    auto* placed = loom::SceneObject::Create("Placed")->AddComponent<Locator>();
    EXPECT_EQ(Locator::Instance(), placed);
    EXPECT_TRUE(log_.Contains("[Singleton] Using instance already created: Placed"));
    // A placed instance is adopted as it is and stays in its own scene; only a created one is made
    // persistent.
    EXPECT_FALSE(placed->Owner().GetScene()->IsPersistent());
}

TEST_F(SingletonBases, TwoPlacedInstancesGiveTheFirstFound) {
    auto* first = loom::SceneObject::Create("A")->AddComponent<Locator>();
    // The second component makes the choice ambiguous: the one created first is returned and an
    // error is logged.
    loom::SceneObject::Create("B")->AddComponent<Locator>();
    EXPECT_EQ(Locator::Instance(), first);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error,
                         "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                         "Reopenning the scene might fix it."),
              1u);

    auto* clockA = loom::SceneObject::Create("C")->AddComponent<Zv::Clock>();
    loom::SceneObject::Create("D")->AddComponent<Zv::Clock>();
    // Drops the lines written for Locator, so the empty log below speaks for the clock's base
    // alone.
    log_.Clear();
    EXPECT_EQ(Zv::Clock::Instance(), clockA);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SingletonBases, NeverRecreatedOnceDestroyed) {
    Locator* first = Locator::Instance();
    Zv::Clock* clock = Zv::Clock::Instance();
    loom::Destroy(&first->Owner());
    loom::Destroy(&clock->Owner());
    // Destruction takes effect while a frame runs, not in the Destroy call.
    engine_.RunFrame();

    // Fresh instances are placed to show that they are not picked up either: the type stays ended.
    loom::SceneObject::Create("Later")->AddComponent<Locator>();
    loom::SceneObject::Create("LaterClock")->AddComponent<Zv::Clock>();
    log_.Clear();
    // Asked twice because Locator must warn on each access, giving the two lines counted below.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Locator::Instance(), nullptr);
        EXPECT_EQ(Zv::Clock::Instance(), nullptr);
    }
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning,
                         "[Singleton] Instance 'singleton_test.Locator' already destroyed on application quit. "
                         "Won't create again - returning null."),
              2u);
    EXPECT_EQ(log_.Lines().size(), 2u);  // the clock's base stays silent
}

TEST_F(SingletonBases, DestroyingAnyInstanceOfTheTypeEndsIt) {
    Locator* kept = Locator::Instance();
    auto* stray = loom::SceneObject::Create("Stray")->AddComponent<Locator>();
    // Removes only the stray component. The shared instance still exists, yet its type counts as
    // ended from here on.
    loom::Destroy(stray);
    engine_.RunFrame();
    EXPECT_NE(kept, nullptr);
    EXPECT_EQ(Locator::Instance(), nullptr);
}

}  // namespace
