/*
 * Checks that an element's rectangle changes to the expected layout when the screen shape or the
 * banner state changes. Tests put a switcher component on the element of a Fixture, trigger a
 * change, and read the RectTransform back. Positions differ only in x, so an expected x tells
 * which one was applied. Queued notices and periodic checks take effect only while the TestDriver
 * runs frames.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/layout/BannerLayoutSwitchers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace {

using namespace Modules::Advertising;

RectPosition At(float x) {
    RectPosition p;
    p.anchorMin = p.anchorMax = p.pivot = {0.5f, 0.5f};
    p.sizeDelta = {100, 100};
    p.anchoredPosition = {x, 0};
    return p;
}

// A canvas-sized root of the given shape with one element under it.
struct Fixture {
    explicit Fixture(loom::Vec2 canvasSize) {
        root = loom::Widgets::CreateElement(nullptr, "Root", canvasSize);
        element = loom::Widgets::CreateElement(root, "Element", {100, 100});
    }
    loom::RectTransform* Rect() const { return element->TransformAs<loom::RectTransform>(); }
    loom::SceneObject* root;
    loom::SceneObject* element;
};

TEST(BannerLayoutTest, TallScreensTakeTheirOwnLayout) {
    EXPECT_TRUE(IsTallScreen(1080, 2400));   // 0.45
    EXPECT_FALSE(IsTallScreen(1080, 1920));  // 0.5625
    // The order of the sides does not matter: 1000 / 2400 is about 0.42, so this is tall too.
    EXPECT_TRUE(IsTallScreen(2400, 1000));
    EXPECT_FALSE(IsTallScreen(1000, 1000));
    loom::TestDriver driver;
    struct Case {
        loom::Vec2 canvas;
        float expectedX;
    } cases[] = {{{1080, 2400}, 2}, {{1080, 1920}, 1}};
    for (const Case& c : cases) {
        Fixture f(c.canvas);
        // Kept inactive until the fields below are filled, because activation applies the layout
        // and would otherwise use unset positions.
        f.element->SetActive(false);
        auto* changer = f.element->AddComponent<RectBannerAutoChangerUI>();
        changer->portraitPosition = At(1);
        changer->portraitPositionIphoneX = At(2);
        changer->portraitPositionWithBanner = At(3);
        changer->_specialPositionsForIphoneX = true;
        f.element->SetActive(true);  // applies the layout without banner
        EXPECT_EQ(f.Rect()->AnchoredPosition().x, c.expectedX);
        changer->BannerLoaded();
        // The 1080x1920 canvas goes from 1 to 3. The tall one goes from 2 to 0: it does not fall
        // back to portraitPositionWithBanner, and no other banner position is set here.
        EXPECT_EQ(f.Rect()->AnchoredPosition().x, c.expectedX == 1 ? 3 : 0);
    }
}

TEST(BannerLayoutTest, ContainerFollowsBannerNoticesOnTheMainThreadAndNotAfterDestroy) {
    loom::TestDriver driver;
    BannerContainerChangerUI::Notice loaded, collapsed;
    Fixture f({1080, 1920});
    auto* container = f.element->AddComponent<BannerContainerChangerUI>();
    container->Bind(&loaded, &collapsed);
    // Joining first proves the notice was already raised, so the unchanged anchor below means
    // queued work, not a slow thread.
    std::thread([&] { loaded.Invoke(); }).join();
    EXPECT_EQ(f.Rect()->AnchorMin(), (loom::Vec2{0.5f, 0.5f}));  // not yet: the main thread does it
    driver.RunFrames(1);
    EXPECT_EQ(f.Rect()->AnchorMin(), (loom::Vec2{0, 0.1f}));
    EXPECT_EQ(f.Rect()->AnchorMax(), (loom::Vec2{1, 1}));
    // The offset is the anchor's share of the canvas height: 0.1 * 1920 = 192.
    EXPECT_FLOAT_EQ(container->Offset(), 192.0f);
    collapsed.Invoke();
    driver.RunFrames(1);
    EXPECT_EQ(f.Rect()->AnchorMin(), (loom::Vec2{0, 0}));

    // A notice that is still queued when the container goes changes nothing.
    loaded.Invoke();
    loom::Destroy(f.element);
    driver.RunFrames(2);
    EXPECT_EQ(loaded.Count(), 0u);
}

TEST(BannerLayoutTest, PeriodicCheckSwitchesOnceWhenTheCanvasTurns) {
    loom::TestDriver driver;
    Fixture f({1920, 1080});
    auto* changer = f.element->AddComponent<UIRectAutoChanger>();
    changer->landscapePosition = At(10);
    changer->portraitPosition = At(20);
    changer->repositionAtStart = true;
    changer->startAutoCheckAtStart = true;
    int switches = 0;
    changer->OnRepositionEnd.Add([&] { ++switches; });
    driver.RunFrames(1);
    EXPECT_FALSE(changer->IsPortrait());
    EXPECT_EQ(f.Rect()->AnchoredPosition().x, 10);
    // Drops any switch counted during the start, so that only the turn below is counted.
    switches = 0;
    f.root->TransformAs<loom::RectTransform>()->SetSizeDelta({1080, 1920});
    driver.RunSeconds(1);
    EXPECT_TRUE(changer->IsPortrait());
    EXPECT_EQ(f.Rect()->AnchoredPosition().x, 20);
    EXPECT_EQ(switches, 1);
    // A square counts as portrait: no further switch.
    f.root->TransformAs<loom::RectTransform>()->SetSizeDelta({1000, 1000});
    driver.RunSeconds(1);
    EXPECT_EQ(switches, 1);
}

}  // namespace
