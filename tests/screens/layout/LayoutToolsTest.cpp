/*
 * Checks the layout tools at three levels. The LayoutRules tests call static functions with plain
 * numbers and need no scene. LayoutTools puts the components on small objects and watches what
 * activation, pointer events and passing time do to them. StartSceneWindows builds the real start
 * scene, resizes its window at rest and in the middle of animations, and measures world bounds to
 * see that pages, mission rows and the tab highlight end in the right place. Screen size and safe
 * area are shared static state, so tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "screens/layout/AspectFixes.h"
#include "screens/layout/AutoParentChanger.h"
#include "screens/layout/CanvasLayoutController.h"
#include "screens/layout/EngineObjectExtension.h"
#include "screens/layout/LanguageTextChanger.h"
#include "screens/layout/PopupAutoScaler.h"
#include "screens/layout/ResizerForCamera.h"
#include "screens/layout/ScrollBtnScript.h"
#include "screens/missions/MissionController.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/start/StartSceneFixture.h"

namespace {

using Margins = CanvasLayoutController::SafeArea;

// The expectations are non-fatal, so one bad case reports all its wrong margins and the table goes
// on. The tolerance of 0.01 covers expected values rounded to two decimals, such as 156.44.
void ExpectMargins(const Margins& got, const Margins& want, const std::string& name) {
    EXPECT_NEAR(got.left, want.left, 0.01) << name;
    EXPECT_NEAR(got.right, want.right, 0.01) << name;
    EXPECT_NEAR(got.top, want.top, 0.01) << name;
    EXPECT_NEAR(got.bottom, want.bottom, 0.01) << name;
}

TEST(LayoutRules, SafeAreaMarginsForScreenShapes) {
    struct Case {
        const char* name;
        // Given as x, y, width and height in pixels, so the far margin is what remains: 2340 - 68
        // - 2136 = 136 for the phone with the notch.
        loom::Rect safe;
        loom::Vec2 screen, units;
        // Banner height in screen pixels. It is converted to canvas units like the margins: 100 px
        // on a screen 2000 px high with 2160 units gives 100 x 2160 / 2000 = 108.
        float banner;
        Margins expected;
    };
    // The landscape phone shows the conversion across the width: 88 px x 4160 / 2340 = 156.44
    // units on each side. A safe area that is empty or off the screen gives no margins, one that
    // reaches past the edges gives none below zero, and a screen of size 0 gives zeros even with a
    // banner.
    const std::vector<Case> cases = {
        {"whole screen", {0, 0, 540, 960}, {540, 960}, {1080, 1920}, 0, {0, 0, 0, 0}},
        {"notch and home bar of a 9:19.5 phone", {0, 68, 1080, 2136}, {1080, 2340}, {1080, 2340}, 0, {0, 0, 136, 68}},
        {"side cut-outs of a landscape phone", {88, 0, 2164, 1080}, {2340, 1080}, {4160, 1920}, 0, {156.44f, 156.44f, 0, 0}},
        {"phone banner, scale 2, 2000 px high", {0, 0, 1000, 2000}, {1000, 2000}, {1080, 2160}, 100, {0, 0, 0, 108}},
        {"tablet banner, scale 1", {0, 0, 1536, 2048}, {1536, 2048}, {1440, 1920}, 90, {0, 0, 0, 84.375f}},
        {"zero-sized safe area", {10, 10, 0, 0}, {540, 960}, {1080, 1920}, 0, {0, 0, 0, 0}},
        {"safe area off the screen", {600, 1000, 50, 50}, {540, 960}, {1080, 1920}, 0, {0, 0, 0, 0}},
        {"safe area beyond the edges", {-20, -20, 600, 1000}, {540, 960}, {1080, 1920}, 0, {0, 0, 0, 0}},
        {"a window of 1 x 1 pixels", {0, 0, 1, 1}, {1, 1}, {1080, 1920}, 0, {0, 0, 0, 0}},
        {"no screen at all", {0, 0, 0, 0}, {0, 0}, {1080, 1920}, 50, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) ExpectMargins(CanvasLayoutController::Margins(c.safe, c.screen, c.units, c.banner), c.expected, c.name);

    // The canvas keeps its reference box whole: narrow screens match the width, wide ones the height.
    EXPECT_EQ(CanvasLayoutController::MatchForWholeReference({540, 1170}, {1080, 1920}), 0);
    // 1536 / 2048 is 0.75, wider than the reference's 1080 / 1920 = 0.5625, so the height is
    // matched.
    EXPECT_EQ(CanvasLayoutController::MatchForWholeReference({1536, 2048}, {1080, 1920}), 1);
    EXPECT_EQ(CanvasLayoutController::MatchForWholeReference({1024, 768}, {1080, 1920}), 1);
    // A screen without size has no aspect to compare, so the answer is the even mix of width and
    // height.
    EXPECT_EQ(CanvasLayoutController::MatchForWholeReference({0, 0}, {1080, 1920}), 0.5f);
}

TEST(LayoutRules, AspectFixesCountTheEdgesDifferently) {
    struct Case {
        float aspect;
        bool fix, autoMove;
    };
    // The two rules part at 0.5 and 2.0: both aspects are extreme for the fix but not for
    // auto-move. 0.4 and 2.2 are extreme for both, 0.5625 and 1.333 for neither.
    for (const Case& c : std::vector<Case>{{0.4f, true, true}, {0.5f, true, false}, {0.5625f, false, false}, {1.333f, false, false},
                                           {2.0f, true, false}, {2.2f, true, true}}) {
        EXPECT_EQ(AspectRules::IsExtremeForFix(c.aspect), c.fix) << c.aspect;
        EXPECT_EQ(AspectRules::IsExtremeForAuto(c.aspect), c.autoMove) << c.aspect;
    }
    // A rest scale other than 1 shows that the factor multiplies it: 2 x 0.5 = 1 on the wide
    // screen and 2 x 3 = 6 on the tall one. With the wide case switched off the rest scale stays.
    const loom::Vec3 rest{2, 2, 1};
    EXPECT_EQ(iPhoneXAutoScale::ScaleFor(2.2f, rest, true, 0.5f, true, 3).x, 1);
    EXPECT_EQ(iPhoneXAutoScale::ScaleFor(2.2f, rest, false, 0.5f, true, 3).x, 2);
    EXPECT_EQ(iPhoneXAutoScale::ScaleFor(0.4f, rest, true, 0.5f, true, 3).x, 6);
    // Aspect 0.5 keeps the rest scale, so the scaler follows the auto rule here and not the wider
    // rule of the fix.
    EXPECT_EQ(iPhoneXAutoScale::ScaleFor(0.5f, rest, true, 0.5f, true, 3).x, 2);
}

TEST(LayoutRules, ResizerFillsTheCameraView) {
    using Type = ResizerForCamera::ResizeType;
    const loom::Vec3 one{1, 1, 1};
    // A 4 x 2 sprite under a camera 10 high (half-height 5) at aspect 0.5: the view is 5 x 10.
    const loom::Vec2 sprite{4, 2};
    // The factors are 5 / 4 = 1.25 across and 10 / 2 = 5 up, each enlarged by 1.1 to 1.375 and
    // 5.5. An axis that the type does not cover keeps its scale from `one`.
    auto scale = [&](Type t) { return ResizerForCamera::ScaleFor(t, sprite, 5, 0.5f, 1.1f, one); };
    EXPECT_NEAR(scale(Type::OnlyX).x, 1.25f * 1.1f, 1e-5);
    EXPECT_EQ(scale(Type::OnlyX).y, 1);
    EXPECT_NEAR(scale(Type::OnlyY).y, 5 * 1.1f, 1e-5);
    EXPECT_EQ(scale(Type::OnlyY).x, 1);
    EXPECT_NEAR(scale(Type::BothXY).x, 1.25f * 1.1f, 1e-5);
    EXPECT_NEAR(scale(Type::BothXY).y, 5 * 1.1f, 1e-5);
    // To keep the aspect, both axes take the larger factor. At 5.5 the sprite is 22 x 11 and
    // covers the 5 x 10 view; at 1.375 it would be just 2.75 high.
    EXPECT_NEAR(scale(Type::SaveAspect).x, 5 * 1.1f, 1e-5);
    EXPECT_NEAR(scale(Type::SaveAspect).y, 5 * 1.1f, 1e-5);
    EXPECT_EQ(scale(Type::SaveAspect).z, 1);
    EXPECT_EQ(ResizerForCamera::ScaleFor(Type::BothXY, {0, 0}, 5, 0.5f, 1.1f, one).x, 1);  // no sprite size
}

class LayoutTools : public ScreensFixture {};

TEST_F(LayoutTools, ComponentsOnTheirObjects) {
    // The tall-screen fix moves its rectangles once at creation; auto-move and auto-scale act on each
    // activation.
    loom::Screen::SetSize(400, 1000);  // aspect 0.4
    loom::SceneObject* panel = loom::Widgets::CreateElement(Root(), "Panel", {100, 100}, {0, 10});
    loom::SceneObject* fixHolder = loom::SceneObject::Create("Fix", Root());
    // The holder is inactive while the component is added and filled in, because the component
    // acts on activation and would otherwise find an empty list. The objects below are prepared
    // the same way.
    fixHolder->SetActive(false);
    auto* fix = fixHolder->AddComponent<iPhoneXFix>();
    // The entry holds the rectangle, its ordinary position and its position on an extreme screen;
    // aspect 0.4 selects the second.
    fix->objects.push_back({panel->TransformAs<loom::RectTransform>(), {0, 10}, {0, -40}});
    fixHolder->SetActive(true);
    EXPECT_TRUE(fix->IsPhoneX());
    EXPECT_EQ(panel->TransformAs<loom::RectTransform>()->AnchoredPosition().y, -40);

    loom::SceneObject* mover = loom::SceneObject::Create("Mover", Root());
    mover->SetActive(false);
    // Placed before the first activation, since that is the position the offset is added to: 2 + 5
    // = 7.
    mover->GetTransform().SetLocalPosition({1, 2, 0});
    mover->AddComponent<iPhoneXAutoMove>()->_offset = {0, 5, 0};
    mover->SetActive(true);
    EXPECT_EQ(mover->GetTransform().LocalPosition().y, 7);
    mover->SetActive(false);
    mover->SetActive(true);
    EXPECT_EQ(mover->GetTransform().LocalPosition().y, 7);  // from the remembered place, not added twice
    // The size is static, so without this the rest of the test would run on the tall screen.
    loom::Screen::SetSize(loom::Screen::kDefaultWidth, loom::Screen::kDefaultHeight);

    // The popup grows past its size and settles.
    loom::SceneObject* popup = loom::SceneObject::Create("Popup", Root());
    popup->SetActive(false);
    popup->AddComponent<PopupAutoScaler>();
    popup->SetActive(true);
    EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 0.9f);
    Run(0.1);
    // The peak has a loose tolerance because time moves in whole frames and the reading may fall
    // just beside it. The start and end scales are compared closely.
    EXPECT_NEAR(popup->GetTransform().LocalScale().x, 1.1f, 0.02);
    Run(0.15);
    EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1.0f);

    // The holder of lifted objects is made once, right after its changer, and the objects go back.
    loom::SceneObject* group = loom::SceneObject::Create("Group", Root());
    loom::SceneObject* lifted = loom::SceneObject::Create("Lifted", group);
    loom::SceneObject* changerObject = loom::SceneObject::Create("Dim", Root());
    changerObject->SetActive(false);
    changerObject->AddComponent<AutoParentChanger>()->objectsToMove.emplace_back(lifted);
    auto* changer = changerObject->GetComponent<AutoParentChanger>();
    changerObject->SetActive(true);
    loom::SceneObject* holder = changer->Holder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Name(), "DimObjectsParent");
    EXPECT_EQ(holder->SiblingIndex(), changerObject->SiblingIndex() + 1);
    EXPECT_EQ(lifted->Parent(), holder);
    // Deactivation has to hand the object back to its old parent, and the next activation has to
    // lift it again into the same holder, not a second one.
    changerObject->SetActive(false);
    EXPECT_EQ(lifted->Parent(), group);
    changerObject->SetActive(true);
    EXPECT_EQ(changer->Holder(), holder);
    EXPECT_EQ(lifted->Parent(), holder);

    // A text for English and one for the other languages.
    loom::Text* text = loom::Widgets::CreateText(Root(), "Note", "", 30, {300, 60}, loom::Color::Black());
    text->Owner().SetActive(false);
    auto* language = text->Owner().AddComponent<LanguageTextChanger>();
    language->_englishText = "Hi";
    language->_nonEnglishText = "Ciao";
    text->Owner().SetActive(true);
    EXPECT_EQ(text->GetText(), "Hi");
    sp_->currentLanguage = TvConstants::Languages::it;
    // The text is chosen on activation, so the object goes off and on again after the language
    // changes.
    text->Owner().SetActive(false);
    text->Owner().SetActive(true);
    EXPECT_EQ(text->GetText(), "Ciao");

    // A scrolled button squeezes and springs back.
    auto* scroll = panel->AddComponent<ScrollBtnScript>();
    // Here the component is already on an active object when its list is filled, so the list has
    // to be read when a press comes.
    scroll->objectsToScale.emplace_back(&panel->GetTransform());
    loom::PointerEventData e;
    scroll->OnPointerDown(e);
    Run(0.15);
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 0.9f, 1e-4);
    scroll->OnPointerUp(e);
    Run(0.5);
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.0f, 1e-4);

    // Only a handle never given an object is really null.
    loom::Handle<loom::SceneObject> never;
    loom::Handle<loom::SceneObject> gone(loom::SceneObject::Create("Gone"));
    loom::Destroy(gone.Get());
    // Gives the destruction a frame to take effect before the handle is read.
    driver_.RunFrames(1);
    EXPECT_TRUE(EngineObjectExtension::IsRealNull(never));
    EXPECT_FALSE(gone);
    // A handle to a destroyed object tests false like an empty one, yet it is not really null;
    // this function tells the two apart.
    EXPECT_FALSE(EngineObjectExtension::IsRealNull(gone));
}

// The start scene in windows of several shapes, and a window resized while it runs.
class StartSceneWindows : public StartSceneFixture {
protected:
    // Allows half a unit on each side, so rounding in the layout does not count as sticking out.
    static bool Inside(const loom::Rect& inner, const loom::Rect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.Max().x <= outer.Max().x + 0.5f &&
               inner.Max().y <= outer.Max().y + 0.5f;
    }
    // A missing object is reported by its path and yields an empty rectangle, so the caller can go
    // on without a null pointer.
    loom::Rect Bounds(const std::string& path) {
        loom::SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->TransformAs<loom::RectTransform>()->WorldBounds() : loom::Rect{};
    }
    // Every mission row and every tab in the safe area, the rows above the tab bar and apart.
    void ExpectLaidOut(const std::string& shape) {
        // World bounds are compared directly with the safe area and the screen width, so these
        // checks rely on one world unit being one screen pixel.
        const loom::Rect safe = loom::Screen::SafeArea();
        const loom::Rect tabs = Bounds("Tabs/Home");
        for (const char* tab : {"Tabs/Daily", "Tabs/Missions", "Tabs/Home", "Tabs/Kitchen"})
            EXPECT_TRUE(Inside(Bounds(tab), safe)) << shape << " " << tab;
        loom::Rect above{};
        for (int i = 1; i <= 5; ++i) {
            const loom::Rect row = Bounds("Pages/MissionsView/Content/Rows/Mission" + std::to_string(i));
            EXPECT_TRUE(Inside(row, safe)) << shape << " row " << i;
            // y grows upwards: row.y is a row's lower edge and tabs.Max().y the top of the tab
            // bar. Each later row must end at or below the lower edge of the one before.
            EXPECT_GE(row.y, tabs.Max().y - 0.5f) << shape << " row " << i;
            if (i > 1) {
                EXPECT_LE(row.Max().y, above.y + 0.5f) << shape << " row " << i;
            }
            above = row;
        }
        // The neighbouring pages lie wholly off the screen.
        const loom::Rect home = Bounds("Pages/HomeView");
        // Valid while the Missions page is shown: Home waits beyond the right edge and Daily
        // beyond the left.
        EXPECT_GE(home.x, static_cast<float>(loom::Screen::Width()) - 0.5f) << shape;
        const loom::Rect daily = Bounds("Pages/DailyView");
        EXPECT_LE(daily.Max().x, 0.5f) << shape;
    }
    // The drawing device and the logical screen keep separate sizes, and both have to change
    // together or the layout and the drawn picture would disagree.
    void Window(int width, int height) {
        sdl_->Device().Resize(width, height);
        loom::Screen::SetSize(width, height);
    }
    // The highlight whole behind the label of `tab`, that label shown and every other one clear.
    void ExpectHighlightBehind(int tab, const std::string& when) {
        StartSceneButtonManager* manager = scene_.manager;
        ASSERT_NE(manager->_bottomPanel.Get(), nullptr);
        const loom::Rect highlight = manager->_bottomPanel->WorldBounds();
        ASSERT_EQ(manager->_bottomPanelText.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            loom::Text* label = manager->_bottomPanelText[static_cast<std::size_t>(i)].Get();
            ASSERT_NE(label, nullptr);
            if (i != tab) {
                EXPECT_NEAR(label->GetColor().a, 0, 0.01f) << when << ": label " << i;
                continue;
            }
            // Checked horizontally: the label's centre must match the highlight's, and its box
            // must not reach past either side.
            const loom::Rect box = label->Rect()->WorldBounds();
            EXPECT_NEAR(box.Center().x, highlight.Center().x, 0.5f) << when;
            EXPECT_GE(box.x, highlight.x - 0.5f) << when;
            EXPECT_LE(box.Max().x, highlight.Max().x + 0.5f) << when;
            EXPECT_NEAR(label->GetColor().a, 1, 0.01f) << when;
        }
    }
};

// Behind the daily bonus the highlight already sits behind the tab of the page the scene opens on;
// after that behind the selected tab, on every page and in every window shape.
TEST_F(StartSceneWindows, TabHighlightSitsBehindItsOwnTab) {
    // The player's state is stored before Build, so the scene starts with the daily bonus due.
    ReturningPlayer();
    DailyDay(3, false);
    DailyBonusDue();
    Window(540, 960);
    StartSceneButtonManager* manager = Build();
    Run(1.5);
    ASSERT_TRUE(manager->_dailyBonusPopup->ActiveSelf());
    ExpectHighlightBehind(2, "behind the daily bonus");
    Window(1024, 768);
    Run(0.2);
    ExpectHighlightBehind(2, "behind the daily bonus, landscape");
    Window(540, 960);
    // Hides the popup directly instead of collecting the bonus, after which the start sequence can
    // run to its end.
    manager->_dailyBonusPopup->SetActive(false);
    ASSERT_TRUE(RunUntilStarted());
    Run(0.5);
    ExpectHighlightBehind(2, "home");

    struct Tab {
        const char* name;
        void (StartSceneButtonManager::*press)();
        // Index from the left: Daily 0, Missions 1, Home 2, Kitchen 3.
        int tab;
    };
    // Home is already selected, so this order makes each press a real change of tab. It includes
    // the longest way, from Kitchen at 3 to Daily at 0.
    const std::vector<Tab> tabs = {{"kitchen", &StartSceneButtonManager::KitchenButtonPressed, 3},
                                   {"daily", &StartSceneButtonManager::DailyButtonPressed, 0},
                                   {"missions", &StartSceneButtonManager::MissionsButtonPressed, 1},
                                   {"home", &StartSceneButtonManager::HomeButtonPressed, 2}};
    // Ends with 540 x 960, so the next tab is pressed in the shape the test began with.
    const std::vector<std::pair<int, int>> windows = {{540, 1170}, {768, 1024}, {1024, 768}, {540, 960}};
    for (const Tab& tab : tabs) {
        (manager->*tab.press)();
        Run(1.0);
        ExpectHighlightBehind(tab.tab, tab.name);
        for (const auto& [width, height] : windows) {
            Window(width, height);
            Run(0.2);
            ExpectHighlightBehind(tab.tab, std::string(tab.name) + " " + std::to_string(width) + "x" + std::to_string(height));
        }
    }
    // A window resized while the highlight moves: it ends behind the tab it was moving to.
    manager->KitchenButtonPressed();
    // Short enough to catch the highlight on its way. A target worked out for the old width would
    // leave it beside the tab after the resize.
    Run(0.15);
    Window(1024, 768);
    Run(1.0);
    ExpectHighlightBehind(3, "resized on the way");
    Window(540, 960);
}

TEST_F(StartSceneWindows, MissionsPageFitsEveryWindowShape) {
    struct Shape {
        const char* name;
        int width, height;
        loom::Rect safe;  // empty: the whole window
    };
    const std::vector<Shape> shapes = {
        {"9:16", 540, 960, {}},
        {"9:19.5 phone with a notch", 540, 1170, {0, 34, 540, 1090}},
        {"3:4 tablet", 768, 1024, {}},
        {"4:3 landscape", 1024, 768, {}},
    };
    ReturningPlayer();
    sp_->SetCurrentLevel(11);
    Window(shapes[0].width, shapes[0].height);
    Build();
    ASSERT_TRUE(RunUntilStarted());
    scene_.manager->MissionsButtonPressed();
    Run(1.0);
    for (const Shape& shape : shapes) {
        Window(shape.width, shape.height);
        // A width of 0 marks a shape without a safe area of its own. The reset matters after the
        // notched phone, whose {0, 34, 540, 1090} would otherwise stay in force on the tablet.
        if (shape.safe.width > 0) loom::Screen::SetSafeArea(shape.safe);
        else loom::Screen::ResetSafeArea();
        Run(0.2);
        ExpectLaidOut(shape.name);
    }
    // A slide between pages in a window resized halfway ends in place.
    scene_.manager->HomeButtonPressed();
    // Stops 0.1 s into the slide, so the resize from 1024 x 768 happens while both pages are
    // moving.
    Run(0.1);
    Window(540, 960);
    Run(1.0);
    EXPECT_NEAR(Bounds("Pages/HomeView").x, 0, 0.5);
    // The page that left has its right edge between 0 and 0.5: just off the screen and touching
    // it, not somewhere further out.
    EXPECT_GE(Bounds("Pages/MissionsView").Max().x, 0);
    EXPECT_LE(Bounds("Pages/MissionsView").Max().x, 0.5f);
    // A window of one pixel: nothing to see, nothing breaks.
    Window(1, 1);
    // Adds an empty safe area to the tiny window, so layout has neither size nor margins to work
    // with.
    loom::Screen::SetSafeArea({0, 0, 0, 0});
    Run(0.3);
    loom::Screen::ResetSafeArea();
    Window(540, 960);
    Run(0.3);
    // Back at normal size Home must be at x = 0 again, which shows that no bad value from the tiny
    // window stayed in the layout.
    EXPECT_NEAR(Bounds("Pages/HomeView").x, 0, 0.5);
}

}  // namespace
