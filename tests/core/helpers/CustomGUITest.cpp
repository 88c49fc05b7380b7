/*
 * Checks the gesture that shows the debug GUI, the GUI component itself, a collider that follows a
 * rectangle, and the data in property attributes. The gesture tests feed hand-made frames and a
 * hand-moved clock to Step, which returns true on the frame that flips the state, while IsShown
 * keeps the result. The component tests run real engine frames with queued input instead. Whether
 * DEBUG_TARGET is defined decides which CustomGUI test is built, so one build covers only one of
 * the two behaviours.
 */
#include "core/helpers/Box2dColliderScaler.h"
#include "core/helpers/CustomGUI.h"
#include "core/helpers/PropertyAttribute.h"

#include "engine/runtime/TestDriver.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using namespace Modules::General;

// Taps and touches on a 1000 x 500 screen whose tap rectangle is its top-right fifth.
class DebugGuiGestureTest : public ::testing::Test {
protected:
    // Five taps within 2 seconds, in a rectangle given by two corners as fractions of the screen:
    // here x from 800 to 1000 and y from 400 to 500.
    DebugGuiGesture gesture_{5, 2.0f, {0.8f, 0.8f}, {1.0f, 1.0f}};
    // Moves only when a test changes it, so clicks in a plain loop all happen at the same moment.
    float now_ = 10;
    // Takes the frame by value and fills in screen size and time, so callers set only the input;
    // with no argument it is an idle frame.
    bool Frame(DebugGestureFrame frame = {}) {
        frame.screenWidth = 1000;
        frame.screenHeight = 500;
        frame.realtimeSinceStartup = now_;
        return gesture_.Step(frame);
    }
    bool Click(loom::Vec2 at = {900, 450}) {
        DebugGestureFrame frame;
        frame.leftButtonDown = true;
        frame.mousePosition = at;
        return Frame(frame);
    }
    bool Fingers(std::size_t count) {
        DebugGestureFrame frame;
        frame.devicePlatform = true;
        frame.touchCount = count;
        return Frame(frame);
    }
};

TEST_F(DebugGuiGestureTest, FiveTapsWithinTwoSecondsToggleOnce) {
    // The taps fall at 10, 10.3, 10.6 and 10.9, and the fifth at 11.2, which is 1.2 seconds after
    // the first.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Click());
        now_ += 0.3f;
    }
    EXPECT_TRUE(Click());
    EXPECT_TRUE(gesture_.IsShown());
    // At 11.3 the previous four taps are still under two seconds old, so a sliding count would
    // toggle again here.
    now_ += 0.1f;
    EXPECT_FALSE(Click());  // the counted taps were forgotten
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Click());
    EXPECT_TRUE(Click());  // five new taps
    EXPECT_FALSE(gesture_.IsShown());
}

TEST_F(DebugGuiGestureTest, TooFewOrTooSlowTapsDoNothing) {
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Click());
    // Ages the four taps beyond the limit; otherwise the next click would be the fifth.
    now_ += 5;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Click());
        now_ += 0.75f;  // five taps over three seconds
    }
    EXPECT_FALSE(gesture_.IsShown());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Click({100, 100}));  // outside the rectangle
}

TEST_F(DebugGuiGestureTest, TapOnTheEdgeCounts) {
    // Both corners belong to the rectangle: 800 / 1000 and 400 / 500 equal the lower bound 0.8,
    // and the last tap lies on the upper bound 1.
    for (int i = 0; i < 4; ++i) Click({800, 400});
    EXPECT_TRUE(Click({1000, 500}));
}

TEST_F(DebugGuiGestureTest, HeldFourFingersToggleOncePerGesture) {
    // The flip comes on the first frame with four fingers, and the hold then blocks further flips
    // until the fingers lift.
    EXPECT_TRUE(Fingers(4));
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(Fingers(4));
    EXPECT_TRUE(gesture_.IsShown());
    EXPECT_FALSE(Fingers(0));
    EXPECT_FALSE(gesture_.IsSwitchHeld());
    EXPECT_TRUE(Fingers(4));
    EXPECT_FALSE(gesture_.IsShown());
    EXPECT_FALSE(Fingers(3));
    EXPECT_FALSE(Fingers(5));
}

TEST_F(DebugGuiGestureTest, RightButtonTogglesOffDevices) {
    DebugGestureFrame right;
    right.rightButtonDown = true;
    EXPECT_TRUE(Frame(right));
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(Frame(right));
    EXPECT_FALSE(gesture_.IsShown());
}

#ifdef DEBUG_TARGET
// The debug build keeps the GUI: the right button shows it and its handlers draw every frame.
TEST(CustomGUI, RightButtonShowsItInDebugBuilds) {
    // Ties the macro that selects this test to BuildInfo, so a disagreement stops the build.
    static_assert(BuildInfo::IsDebugBuild());
    loom::TestDriver driver;
    EngineSingleton<CustomGUI>::ResetForTesting();
    int draws = 0;
    // The handler list is static and outlives the test, while the lambda refers to the local
    // counter, hence the Clear at the end.
    CustomGUI::OnDebugGUI() += [&] { ++draws; };
    loom::Handle<CustomGUI> gui = loom::SceneObject::Create("Debug")->AddComponent<CustomGUI>();
    ASSERT_TRUE(gui);
    EXPECT_TRUE(gui->Enabled());
    driver.RunFrames(2);
    EXPECT_FALSE(CustomGUI::NeedShowDebugGui());
    EXPECT_EQ(draws, 0);
    // One queued press must flip the state once over both frames; a second flip would hide the GUI
    // again.
    driver.GetEngine().GetInput().QueueSecondaryDown({1, 1});
    driver.RunFrames(2);
    EXPECT_TRUE(gui);
    EXPECT_TRUE(CustomGUI::NeedShowDebugGui());
    EXPECT_GT(draws, 0);
    driver.GetEngine().GetInput().QueueSecondaryDown({1, 1});  // and hides it again
    driver.RunFrames(2);
    EXPECT_FALSE(CustomGUI::NeedShowDebugGui());
    CustomGUI::OnDebugGUI().Clear();
}
#else
TEST(CustomGUI, RemovesItselfOutsideDebugBuilds) {
    static_assert(!BuildInfo::IsDebugBuild());
    loom::TestDriver driver;
    EngineSingleton<CustomGUI>::ResetForTesting();
    int draws = 0;
    CustomGUI::OnDebugGUI() += [&] { ++draws; };
    loom::Handle<CustomGUI> gui = loom::SceneObject::Create("Debug")->AddComponent<CustomGUI>();
    // The component still exists right after being added, only disabled. The handle turns false
    // once it is gone, which a raw pointer could not show.
    ASSERT_TRUE(gui);
    EXPECT_FALSE(gui->Enabled());
    driver.GetEngine().GetInput().QueueSecondaryDown({1, 1});
    driver.RunFrames(2);
    EXPECT_FALSE(gui);
    EXPECT_FALSE(CustomGUI::NeedShowDebugGui());
    EXPECT_EQ(draws, 0);
    CustomGUI::OnDebugGUI().Clear();
    EXPECT_FALSE(CustomGUI::IsDevicePlatform());
}
#endif

TEST(Box2dColliderScaler, FitsTheColliderToTheRectangle) {
    loom::TestDriver driver;
    loom::SceneObject* object = loom::SceneObject::Create<loom::RectTransform>("Box");
    auto* rect = object->TransformAs<loom::RectTransform>();
    // With the pivot at the corner, the centre lies half a size away, so 200 x 100 needs the
    // offset (100, 50).
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({200, 100});
    auto* collider = object->AddComponent<loom::BoxCollider2D>();
    object->AddComponent<Box2dColliderScaler>();
    EXPECT_EQ(collider->Size(), (loom::Vec2{200, 100}));
    EXPECT_EQ(collider->Offset(), (loom::Vec2{100, 50}));
    rect->SetSizeDelta({50, 20});
    // Adding the scaler fits the collider at once, but a later change of size is picked up only
    // when a frame runs.
    driver.RunFrames(1);
    EXPECT_EQ(collider->Size(), (loom::Vec2{50, 20}));
    EXPECT_EQ(collider->Offset(), (loom::Vec2{25, 10}));
}

TEST(PropertyAttribute, CarriesItsData) {
    EXPECT_EQ(ResourceLinkAttribute().resourceType, &TypeOf<loom::Object>());
    EXPECT_EQ(SortingLayerAttribute("SortingLayer").PropertyName(), "SortingLayer");
    EnumArrayAttribute labels("Kinds", &TypeOf<int>());
    EXPECT_EQ(labels.PropertyName, "Kinds");
    static_assert(std::is_base_of_v<PropertyAttribute, EnumFlagsAttribute>);
    static_assert(!std::is_base_of_v<PropertyAttribute, OverrideAttribute>);
}

}  // namespace
