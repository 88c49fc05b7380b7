/*
 * Exercises popup closing, the popup's growth on show, the get-or-add component helper, and how a
 * canvas layout keeps content inside the screen's safe area. The tests share one fixture and build
 * their scene objects in code, so no scene is loaded. Time moves when a test asks the driver for
 * frames; a value read straight after a call is therefore what that call itself left behind. The
 * layout tests change global screen settings and have to put them back for whatever runs after
 * them.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/render/Presentation.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Transform.h"
#include "game/state/Toolbox.h"
#include "screens/layout/MethodExtensionForBehaviourTransform.h"
#include "screens/popups/PopUpHelper.h"
#include "screens/popups/PopupController.h"

namespace {

class BasePopupTest : public ::testing::Test {
protected:
    BasePopupTest() {
        Toolbox::ResetForTesting();
        loom::Presentation::EnsureInstalled();
    }
    // The destructor body runs before the members are destroyed, so the engine shuts down while
    // the log capture and data folder still exist. The toolbox is reset after that, leaving the
    // next test an empty one.
    ~BasePopupTest() override {
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
    }
    // Members are destroyed in reverse order: the driver goes first, then the folder, then the log
    // capture, which thus spans the driver's whole life.
    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::TestDriver driver_;
};

TEST_F(BasePopupTest, CloseDeactivatesOnlyAfterACloseWasAsked) {
    auto* popup = loom::SceneObject::Create("Popup")->AddComponent<PopupController>();
    popup->CloseAnimationCompleted();  // an animation end without a close leaves the popup open
    EXPECT_TRUE(popup->Owner().ActiveSelf());
    popup->CloseButtonPressed();
    EXPECT_TRUE(popup->Closing());
    popup->CloseAnimationCompleted();
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    popup->Owner().SetActive(true);  // shown again: a fresh popup
    EXPECT_FALSE(popup->Closing());
}

TEST_F(BasePopupTest, HelperGrowsThePopupFromItsOpenScaleEachTimeItShows) {
    auto* object = loom::SceneObject::Create("Popup");
    // Hidden before the helper is added, so the first pass of the loop is a real first show.
    object->SetActive(false);
    object->AddComponent<PopUpHelper>();
    for (int show = 0; show < 2; ++show) {
        object->SetActive(true);
        // No frame has run since activation, so showing the object must itself set the 0.9 scale.
        // On the second pass this also proves a restart, because the previous show ended at 1.
        EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 0.9f);
        driver_.RunSeconds(0.3);
        EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1.0f);
        object->SetActive(false);
    }
}

TEST_F(BasePopupTest, GetOrAddComponentAddsOnlyWhenMissing) {
    auto* popup = loom::SceneObject::Create("Popup")->AddComponent<PopupController>();
    PopUpHelper* added = MethodExtensionForBehaviourTransform::GetOrAddComponent<PopUpHelper>(*popup);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(MethodExtensionForBehaviourTransform::GetOrAddComponent<PopUpHelper>(*popup), added);
    // The count would catch a duplicate component even if the helper kept returning the first one.
    EXPECT_EQ(popup->Owner().GetComponents<PopUpHelper>().size(), 1u);
}

}  // namespace

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widgets.h"
#include "screens/layout/CanvasLayoutController.h"

namespace {

TEST_F(BasePopupTest, CanvasContentFollowsTheSafeAreaAndTheBannerPlace) {
    loom::Screen::SetSize(1000, 2000);
    loom::Screen::SetSafeArea(loom::Rect(0, 100, 1000, 1800));  // 5% cut off at top and bottom
    loom::Canvas* canvas = loom::Widgets::CreateCanvas("Canvas");
    auto* content = loom::Widgets::CreateElement(&canvas->Owner(), "Content")->GetComponent<loom::RectTransform>();
    content->Stretch();
    auto* holder = loom::SceneObject::Create("Layout", &canvas->Owner());
    // The controller must find its content when it wakes: without it, it logs an error and
    // disables itself, as the last test shows. The holder stays inactive until the fields are set.
    holder->SetActive(false);
    auto* layout = holder->AddComponent<CanvasLayoutController>();
    layout->_contentTransform = content;
    layout->screenScaleFactor = 2;
    holder->SetActive(true);
    // The canvas keeps its whole 1080 x 1920 box in view: on this narrow screen the width decides,
    // so the canvas is 1080 x 2160 units and the margins are in those units.
    ASSERT_FLOAT_EQ(canvas->SizeInUnits().y, 2160);
    // 100 of 2000 pixels is 5%, which is 108 of the canvas's 2160 units.
    EXPECT_FLOAT_EQ(layout->safeArea().bottom, 2160 * 0.05f);
    EXPECT_FLOAT_EQ(layout->safeArea().top, 2160 * 0.05f);
    // The content's edges are the safe area's, in pixels.
    EXPECT_NEAR(content->WorldBounds().y, 100, 0.5);
    EXPECT_NEAR(content->WorldBounds().Max().y, 1900, 0.5);
    layout->SetIgnoreBanner(false);  // 50 x 2 / 2000 more: 5% of the height
    // The 5% cut-off and the 5% banner place add up: 216 units.
    EXPECT_FLOAT_EQ(layout->safeArea().bottom, 2160 * 0.10f);

    loom::Screen::SetSafeArea(loom::Rect(50, 0, 900, 2000));  // the cut-out moved to the sides
    // Nothing tells the layout about the new area; it has to notice the change by itself within
    // these frames. 50 of 1000 pixels then gives 54 of 1080 units on the left.
    driver_.RunFrames(3);
    EXPECT_FLOAT_EQ(layout->safeArea().left, 1080 * 0.05f);
    EXPECT_FLOAT_EQ(layout->safeArea().top, 0);
    // Screen size and safe area are static and outlive the fixture.
    loom::Screen::ResetSafeArea();
    loom::Screen::SetSize(loom::Screen::kDefaultWidth, loom::Screen::kDefaultHeight);
}

TEST_F(BasePopupTest, CanvasLayoutWithoutContentSaysSoAndStops) {
    // The object is active, so the component wakes inside AddComponent and the checks need no
    // frame.
    auto* layout = loom::SceneObject::Create("Layout")->AddComponent<CanvasLayoutController>();
    EXPECT_FALSE(layout->Enabled());
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "[CanvasLayoutController] Content not set"), 1u);
}

}  // namespace
