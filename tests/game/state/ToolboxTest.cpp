/*
 * Checks how the locator fills its slots: a state component reaches its slot just by being added
 * to an object, and other components can be registered on the locator's own object. The fixture
 * resets the locator before and after each test, so no slot carries over to the next one.
 */
#include "game/state/Toolbox.h"

#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/state/StatePersister.h"

namespace {

// An empty type local to this file, so no other code can have registered one before the test.
class Marker : public loom::Component {};

class ToolboxSlots : public ::testing::Test {
protected:
    ToolboxSlots() { Toolbox::ResetForTesting(); }
    ~ToolboxSlots() override {
        engine_.Shutdown();
        Toolbox::ResetForTesting();
    }

    // Declared before the engine, so it is destroyed after it.
    loom::LogCapture log_;
    loom::Engine engine_;
};

TEST_F(ToolboxSlots, StateObjectRegistersItselfAndStaysAcrossSceneLoads) {
    auto* sp = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
    Toolbox* toolbox = Toolbox::Instance();
    ASSERT_NE(toolbox, nullptr);
    EXPECT_EQ(toolbox->Owner().Name(), "(singleton) Toolbox");
    EXPECT_EQ(toolbox->statePersister.Get(), sp);
    EXPECT_TRUE(sp->Owner().GetScene()->IsPersistent());
    EXPECT_FALSE(toolbox->wordsDBManager);
    EXPECT_FALSE(toolbox->tutorialLightController);

    loom::Destroy(&sp->Owner());
    engine_.RunFrame();
    EXPECT_FALSE(toolbox->statePersister);  // callers find nothing, never a dangling object
}

TEST_F(ToolboxSlots, RegisterComponentAddsOnceToTheLocatorObject) {
    Marker* first = Toolbox::RegisterComponent<Marker>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->Owner(), &Toolbox::Instance()->Owner());
    EXPECT_EQ(Toolbox::RegisterComponent<Marker>(), first);
}

}  // namespace
