/*
 * Checks canvas scaling, layout, text, pointer input and tweens on a 540 x 960 screen. The canvas
 * scale is 0.5 there, so sizes given in canvas units appear half as large in world bounds, which
 * are in pixels. World bounds count y from the bottom left and pointer input from the top left, so
 * points are converted before they are tapped. Layout is rebuilt explicitly where a group or
 * fitter is involved, while input and tweens advance with the frames the driver runs.
 */
#include "engine/render/Presentation.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace loom;

// Builds a driver and a canvas for every test, since googletest creates a new fixture object each
// time. Elements are added under root, and the raw pointers are only for use while the driver
// lives.
class InterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is static and may have been changed by another test, so it is set before
        // the canvas works out its scale.
        Screen::SetSize(540, 960);
        Presentation::Install(driver.GetEngine());
        canvas = Widgets::CreateCanvas();
        root = &canvas->Owner();
    }
    // Suited to interface elements only: the result is used without a null check throughout the
    // tests.
    RectTransform* RT(SceneObject* o) { return o->TransformAs<RectTransform>(); }
    // Screen point (top-left origin, as pointer input arrives) of a canvas element's centre.
    Vec2 InputPointOf(SceneObject* o) { return Screen::ToTopLeft(RT(o)->WorldBounds().Center()); }

    TestDriver driver;
    Canvas* canvas = nullptr;
    SceneObject* root = nullptr;
};

TEST_F(InterfaceTest, CanvasScalesReferenceResolutionToTheScreen) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_NEAR(RT(root)->Width(), 1080, 1e-3f);
    EXPECT_NEAR(RT(root)->Height(), 1920, 1e-3f);
    // A wider screen with the default half-way match: the geometric mean of both ratios.
    Screen::SetSize(1080, 1080);
    // The canvas takes up the new screen size here. The later change of the match value needs no
    // such call before the scale is read.
    canvas->Refresh();
    // The width ratio is 1080 / 1080 = 1 and the height ratio 1080 / 1920 = 0.5625, whose
    // geometric mean is 0.75. A match of 0 then uses the width ratio alone.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(1.0f * (1080.0f / 1920.0f)), 1e-4f);
    canvas->SetMatchWidthOrHeight(0);
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-5f);
    Screen::SetSize(540, 960);
    canvas->SetMatchWidthOrHeight(0.5f);
}

TEST_F(InterfaceTest, AnchorsAndPivotsPlaceRectanglesUnderTheScaleFactor) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expectedScreen;  // pixels, origin bottom left
    };
    // The size is the span between the anchors plus the size delta. In the stretched case that is
    // 1080 - 100 = 980 units, or 490 pixels, which leaves 25 pixels on either side. With both
    // anchors at one point the span is zero and the delta is the size itself.
    const Case cases[] = {
        // Centred 200 x 100 units: 100 x 50 pixels around the screen centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        // Top-left anchor, top-left pivot, 40 units in from each edge.
        {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {200, 100}, {20, 960 - 20 - 50, 100, 50}},
        // Bottom-right anchor with the pivot at the bottom right.
        {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {540 - 5 - 50, 5, 50, 50}},
        // Stretched over the full width with 50-unit margins, 80 units tall at the top.
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-100, 80}, {25, 960 - 40, 490, 40}},
    };
    for (const auto& c : cases) {
        SceneObject* o = Widgets::CreateElement(root, "E");
        RectTransform* rt = RT(o);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        Rect r = rt->WorldBounds();
        EXPECT_NEAR(r.x, c.expectedScreen.x, 0.01f);
        EXPECT_NEAR(r.y, c.expectedScreen.y, 0.01f);
        EXPECT_NEAR(r.width, c.expectedScreen.width, 0.01f);
        EXPECT_NEAR(r.height, c.expectedScreen.height, 0.01f);
    }
}

TEST_F(InterfaceTest, StretchedChildFollowsParentResizeAndOffsetsRoundTrip) {
    SceneObject* panel = Widgets::CreateElement(root, "Panel", {400, 300});
    SceneObject* child = Widgets::CreateElement(panel, "Child");
    // The insets are left, bottom, right and top: the width is 400 - 10 - 30 = 360 and the height
    // 300 - 20 - 40 = 240.
    RT(child)->Stretch(10, 20, 30, 40);
    EXPECT_NEAR(RT(child)->Width(), 360, 1e-3f);
    EXPECT_NEAR(RT(child)->Height(), 240, 1e-3f);
    // Widening the panel by 200 widens the child by the same amount, and its insets stay as they
    // were.
    RT(panel)->SetSizeDelta({600, 300});
    EXPECT_NEAR(RT(child)->Width(), 560, 1e-3f);
    EXPECT_NEAR(RT(child)->OffsetMin().x, 10, 1e-3f);
    // The upper offset is measured from the top anchor, so an inset of 40 reads as -40.
    EXPECT_NEAR(RT(child)->OffsetMax().y, -40, 1e-3f);
    // Left edge 10 units in from the panel's left edge, in pixels at scale 0.5.
    EXPECT_NEAR(RT(child)->WorldBounds().x, RT(panel)->WorldBounds().x + 5, 1e-3f);
}

TEST_F(InterfaceTest, ReparentingKeepsTheWorldPositionAndSiblingOrderIsKept) {
    SceneObject* a = Widgets::CreateElement(root, "A", {300, 300}, {-200, 100});
    SceneObject* b = Widgets::CreateElement(root, "B", {300, 300}, {250, -300});
    SceneObject* item = Widgets::CreateElement(a, "Item", {50, 50}, {20, 30});
    Vec3 before = RT(item)->Position();
    // The second argument asks to keep the world position, which means the anchored position has
    // to be recomputed for the new parent.
    item->SetParent(b, true);
    Vec3 after = RT(item)->Position();
    EXPECT_NEAR(before.x, after.x, 1e-3f);
    EXPECT_NEAR(before.y, after.y, 1e-3f);
    // Relative to the root centre the item stands at -200 + 20 = -180. Seen from B at 250 that is
    // -430, and in the same way y becomes 130 + 300 = 430.
    EXPECT_NEAR(RT(item)->AnchoredPosition().x, 20 - 200 - 250, 1e-3f);
    EXPECT_NEAR(RT(item)->AnchoredPosition().y, 30 + 100 + 300, 1e-3f);
    SceneObject* c = Widgets::CreateElement(b, "C");
    // Moving C to the front pushes the item from index 0 to 1 without otherwise changing the
    // order.
    c->SetSiblingIndex(0);
    EXPECT_EQ(b->Child(0), c);
    EXPECT_EQ(b->Child(1), item);
}

TEST_F(InterfaceTest, GridAndHorizontalLayoutsPlaceChildrenAndFittersSizeToContent) {
    SceneObject* grid = Widgets::CreateElement(root, "Grid", {500, 500});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 20});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Widgets::CreateElement(grid, "Cell"));
    // Places the children at once, so their bounds can be read without running a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(grid));
    // Cell 4 is row 1, column 1: its top-left corner at (110, -70) from the grid's top-left corner.
    Rect gridBounds = RT(grid)->WorldBounds();
    Rect c4 = RT(cells[4])->WorldBounds();
    // Bounds are in pixels, and doubling them at scale 0.5 gives units again. Column 1 starts at
    // 100 + 10 = 110 and row 1 at 50 + 20 = 70.
    EXPECT_NEAR((c4.x - gridBounds.x) * 2, 110, 0.01f);
    EXPECT_NEAR((gridBounds.y + gridBounds.height - (c4.y + c4.height)) * 2, 70, 0.01f);
    EXPECT_NEAR(c4.width * 2, 100, 0.01f);
    // Five cells in three columns make two rows: 3 * 100 + 2 * 10 = 320 wide and 2 * 50 + 20 = 120
    // high.
    EXPECT_NEAR(g->PreferredSize().x, 320, 0.01f);
    EXPECT_NEAR(g->PreferredSize().y, 120, 0.01f);

    // A row that fits its content: padding + children + spacing.
    SceneObject* rowObj = Widgets::CreateElement(root, "Row", {10, 10});
    auto* row = rowObj->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(5);
    row->SetPadding({10, 20, 4, 6});
    rowObj->AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::Fit::PreferredSize, ContentSizeFitter::Fit::PreferredSize);
    Widgets::CreateElement(rowObj, "A", {40, 30});
    Widgets::CreateElement(rowObj, "B", {60, 50});
    SceneObject* hidden = Widgets::CreateElement(rowObj, "Hidden", {500, 500});
    // Inactive children take no part in the layout. If this one counted, the row would be more
    // than 500 units wide.
    hidden->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(rowObj));
    // The width adds up to 135. Across the row only the tallest child matters, so the height is 4
    // + 50 + 6 = 60.
    EXPECT_NEAR(RT(rowObj)->Width(), 10 + 40 + 5 + 60 + 20, 0.01f);
    EXPECT_NEAR(RT(rowObj)->Height(), 4 + 50 + 6, 0.01f);
    Rect rb = RT(rowObj)->WorldBounds();
    Rect bb = RT(rowObj->Child(1))->WorldBounds();
    EXPECT_NEAR((bb.x - rb.x) * 2, 10 + 40 + 5, 0.01f);

    // Switching a group off leaves its children where they are.
    g->SetEnabled(false);
    // An active group would move this cell back into its grid slot during the rebuild.
    RT(cells[0])->SetAnchoredPosition({999, 999});
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(grid));
    EXPECT_NEAR(RT(cells[0])->AnchoredPosition().x, 999, 0.01f);
}

TEST_F(InterfaceTest, TextPreferredSizeGrowsWithTextAndFitsAChip) {
    Text* shortText = Widgets::CreateText(root, "S", "Hi", 40, {10, 10}, Color::Black());
    Text* longText = Widgets::CreateText(root, "L", "Hello there, Привет, Işık", 40, {10, 10}, Color::Black());
    // Both boxes are only 10 units wide, so the difference must come from measuring the text and
    // not from the rectangle. The long string mixes Latin, Cyrillic and Turkish letters.
    EXPECT_GT(longText->PreferredWidth(), shortText->PreferredWidth() * 3);
    EXPECT_GT(shortText->PreferredHeight(), 30);
    // Only the width follows the content; the height is left alone.
    shortText->Owner().AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::Fit::PreferredSize, ContentSizeFitter::Fit::Unconstrained);
    LayoutRebuilder::ForceRebuildLayoutImmediate(shortText->Rect());
    EXPECT_NEAR(shortText->Rect()->Width(), shortText->PreferredWidth(), 0.5f);
}

// Records the pointer events an element receives.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                 public IPointerEnterHandler, public IPointerExitHandler {
public:
    // Must be set before the first pointer event, because the handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(Owner().Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(Owner().Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(Owner().Name() + ":click"); }
    void OnPointerEnter(PointerEventData&) override { log->push_back(Owner().Name() + ":enter"); }
    void OnPointerExit(PointerEventData&) override { log->push_back(Owner().Name() + ":exit"); }
};

TEST_F(InterfaceTest, PointerGoesToTheTopmostRaycastTarget) {
    std::vector<std::string> log;
    Image* back = Widgets::CreateShape(root, "Back", {400, 400}, Color::White());
    Image* front = Widgets::CreateShape(root, "Front", {200, 200}, Color::White());
    Image* ghost = Widgets::CreateShape(root, "Ghost", {400, 400}, Color::White());
    ghost->SetRaycastTarget(false);  // drawn on top, lets the pointer through
    // Ghost gets a recorder too, so any event it wrongly received would show up in the log.
    for (Image* i : {back, front, ghost}) i->Owner().AddComponent<Recorder>()->log = &log;
    Vec2 centre = InputPointOf(&front->Owner());
    driver.Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"Front:enter", "Front:down", "Front:up", "Front:click"}));

    // Outside the front square but over the back one.
    log.clear();
    // The offset is in pixels. Front reaches 50 pixels from the centre and Back 100, so 80 is past
    // the first and still within the second.
    Vec2 corner = centre + Vec2{80, 80};
    driver.Tap(corner);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "Front:exit");
    EXPECT_EQ(log[1], "Back:enter");
    EXPECT_EQ(log[2], "Back:down");

    // Bringing the back square to the front changes who gets the press.
    log.clear();
    // The largest index puts the element last among its siblings, which means on top. Ghost is
    // moved after it, so the pointer still has to pass through an element lying above.
    back->Owner().SetSiblingIndex(SIZE_MAX);
    ghost->Owner().SetSiblingIndex(SIZE_MAX);
    driver.Tap(centre);
    EXPECT_NE(std::find(log.begin(), log.end(), "Back:down"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Front:down"), log.end());
}

TEST_F(InterfaceTest, AnElementScaledToNothingTakesNoPointer) {
    std::vector<std::string> log;
    Image* back = Widgets::CreateShape(root, "Back", {400, 400}, Color::White());
    Image* closed = Widgets::CreateShape(root, "Closed", {100, 100}, Color::White());  // drawn on top
    // A scale of zero leaves no area to hit, even though the element comes last and would
    // otherwise be asked first.
    closed->GetTransform().SetLocalScale({0, 0, 1});
    for (Image* i : {back, closed}) i->Owner().AddComponent<Recorder>()->log = &log;
    driver.Tap(InputPointOf(&back->Owner()) + Vec2{40, 40});  // beside the closed one's centre
    EXPECT_EQ(std::find(log.begin(), log.end(), "Closed:down"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Back:down"), log.end());
    EXPECT_FALSE(closed->Rect()->ContainsWorldPoint({0, 0}));
}

TEST_F(InterfaceTest, NestedCanvasWithItsOwnSortingIsAboveLaterSiblings) {
    std::vector<std::string> log;
    SceneObject* popupRoot = Widgets::CreateElement(root, "PopupLayer", {1080, 1920});
    Canvas* popupCanvas = popupRoot->AddComponent<Canvas>();
    // With its own sorting the nested canvas is ordered by number against the root canvas, and no
    // longer by its place in the hierarchy.
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(5);
    Image* popup = Widgets::CreateShape(popupRoot, "Popup", {300, 300}, Color::White());
    Image* later = Widgets::CreateShape(root, "Later", {600, 600}, Color::White());  // later in the hierarchy
    popup->Owner().AddComponent<Recorder>()->log = &log;
    later->Owner().AddComponent<Recorder>()->log = &log;
    driver.Tap(InputPointOf(&popup->Owner()));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Popup:enter");
    // A negative order puts the popup below the root canvas content, so the same tap now reaches
    // the larger shape covering it.
    popupCanvas->SetSortingOrder(-1);
    log.clear();
    driver.Tap(InputPointOf(&popup->Owner()));
    EXPECT_NE(std::find(log.begin(), log.end(), "Later:down"), log.end());
}

TEST_F(InterfaceTest, ButtonsClickOnlyWhenInteractableAndTheEventSystemIsOn) {
    Button* b = Widgets::CreateButton(root, "Ok", "OK");
    int clicks = 0;
    b->OnClick().Add([&] { ++clicks; });
    // Computed once and reused, since the button does not move during this test.
    Vec2 p = InputPointOf(&b->Owner());
    driver.Tap(p);
    EXPECT_EQ(clicks, 1);
    // Pressed inside, released outside: no click.
    driver.PointerDown(p);
    // A frame runs after each pointer step, so press, move and release are handled one after the
    // other.
    driver.RunFrames(1);
    driver.PointerMove({5, 5});
    driver.RunFrames(1);
    driver.PointerUp({5, 5});
    driver.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(false);
    driver.Tap(p);
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(true);
    EventSystem& events = EventSystem::Current();
    // Switching the event system off must block the click even though the button itself is
    // interactable again.
    events.SetEnabled(false);
    driver.Tap(p);
    EXPECT_EQ(clicks, 1);
    events.SetEnabled(true);
    driver.Tap(p);
    EXPECT_EQ(clicks, 2);
    // A canvas group that is not interactable blocks it too.
    root->AddComponent<CanvasGroup>()->SetInteractable(false);
    // The group sits on the root, so its setting reaches the button from an ancestor while the
    // button's own flag is still on.
    driver.Tap(p);
    EXPECT_EQ(clicks, 2);
}

// A control that moves from under a pointer held still (a popup or a page sliding in) keeps the press,
// even when another control slid under the pointer; one the pointer was dragged away from does not.
TEST_F(InterfaceTest, AControlMovingFromUnderAStillPointerKeepsItsPress) {
    Button* moving = Widgets::CreateButton(root, "Moving", "A");
    Button* other = Widgets::CreateButton(root, "Other", "B");
    RT(&other->Owner())->SetAnchoredPosition({0, 600});
    int movingClicks = 0, otherClicks = 0;
    moving->OnClick().Add([&] { ++movingClicks; });
    other->OnClick().Add([&] { ++otherClicks; });
    // The pointer position is fixed before anything moves. Every case first puts the button back
    // at its start, so the press always lands on it.
    const Vec2 p = InputPointOf(&moving->Owner());
    struct Case {
        const char* what;
        Vec2 movedTo;      // where the pressed control stands when the pointer is released
        Vec2 pointerMove;  // how far the pointer went meanwhile
        bool otherSlidesIn;
        int movingClicks;
    };
    const Case cases[] = {
        {"slid away under a still pointer", {0, -400}, {0, 0}, false, 1},
        {"another control slid under the pointer", {0, -400}, {0, 0}, true, 1},
        {"the pointer dragged away", {0, 0}, {0, 300}, false, 0},
    };
    for (const Case& c : cases) {
        // Counters and positions are reset for every case, because the previous one may have left
        // either button elsewhere.
        movingClicks = otherClicks = 0;
        RT(&moving->Owner())->SetAnchoredPosition({0, 0});
        RT(&other->Owner())->SetAnchoredPosition({0, 600});
        driver.PointerDown(p);
        driver.RunFrames(1);
        RT(&moving->Owner())->SetAnchoredPosition(c.movedTo);
        if (c.otherSlidesIn) RT(&other->Owner())->SetAnchoredPosition({0, 0});
        // The pointer offset is in pixels counted downwards, unlike the canvas units counted
        // upwards used for the buttons. A drag of 300 therefore ends 300 pixels below, well away
        // from the other button, which is parked 300 pixels above.
        const Vec2 at = p + c.pointerMove;
        // No move is sent when the pointer stays still, so in those cases the controls alone are
        // what moved between press and release.
        if (c.pointerMove.SqrLength() > 0) {
            driver.PointerMove(at);
            driver.RunFrames(1);
        }
        driver.PointerUp(at);
        driver.RunFrames(1);
        EXPECT_EQ(movingClicks, c.movingClicks) << c.what;
        // The other button was never pressed, so a release over it is not a click, even when it
        // has slid under the pointer.
        EXPECT_EQ(otherClicks, 0) << c.what;
    }
}

TEST_F(InterfaceTest, LinksOfATextAreFoundUnderThePointer) {
    Text* t = Widgets::CreateText(root, "Legal", "See <link=\"terms\">terms</link> or <link=\"policy\">policy</link>", 40,
                                  {900, 80}, Color::Black(), TextAnchor::MiddleLeft);
    const auto& links = t->Links();
    ASSERT_EQ(links.size(), 2u);
    // The middle of the second link's box: one picture pixel is one screen pixel.
    Rect box = links[1].boxes[0];
    Rect bounds = t->Rect()->WorldBounds();
    // The link box is measured from the left edge of the text, so that edge is added to get a
    // screen position. The height is taken from the middle of the rectangle, where this vertically
    // centred text runs.
    Vec2 inside{bounds.x + box.x + box.width / 2, bounds.y + bounds.height / 2};
    EXPECT_EQ(t->FindLinkAt(inside), 1);
    // Two pixels from the left edge falls on the plain word before the first link, which gives -1
    // and not an index.
    EXPECT_EQ(t->FindLinkAt({bounds.x + 2, bounds.y + bounds.height / 2}), -1);
    // A tap on the link through the event system (the text must take raycasts).
    t->SetRaycastTarget(true);
    std::vector<std::string> clicked;
    t->LinkClicked().Add([&](const std::string& id, const std::string& text, int index) {
        clicked.push_back(id + "|" + text + "|" + std::to_string(index));
    });
    // FindLinkAt takes points counted from the bottom left, but a tap counts from the top left, so
    // the same point is converted first.
    driver.Tap(Screen::ToTopLeft(inside));
    driver.Tap(Screen::ToTopLeft({bounds.x + 2, bounds.y + bounds.height / 2}));  // outside every link
    EXPECT_EQ(clicked, (std::vector<std::string>{"policy|policy|1"}));
}

TEST_F(InterfaceTest, TweenOfADestroyedTargetStopsWithoutCallingBack) {
    Image* img = Widgets::CreateShape(root, "Fading", {100, 100}, Color::White());
    int completes = 0;
    Tw::Fade(img, 0, 1.0f).OnComplete([&] { ++completes; });
    Tw::AnchorPosX(img->Rect(), 300, 1.0f).OnComplete([&] { ++completes; });
    // Ten frames are a sixth of a second, so both one-second tweens are partly done and still
    // active.
    driver.RunFrames(10);
    EXPECT_LT(img->Alpha(), 1);
    EXPECT_EQ(TweenManager::Shared().ActiveCount(), 2);
    Destroy(&img->Owner());
    // Two seconds would be ample for both to finish, so counters still at zero show that the
    // tweens were dropped and not completed. The image pointer is not used after the destruction.
    driver.RunFrames(120);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(TweenManager::Shared().ActiveCount(), 0);
}

TEST_F(InterfaceTest, TweensRunOnEngineFramesOnScaledOrRealTime) {
    Image* img = Widgets::CreateShape(root, "Moving", {100, 100}, Color::White());
    // Linear movement over 60 units in one second makes one unit per frame, so positions can be
    // worked out by counting frames.
    Tw::AnchorPosX(img->Rect(), 60, 1.0f).SetEase(Ease::Linear);
    Image* other = Widgets::CreateShape(root, "Real", {100, 100}, Color::White());
    Tw::AnchorPosX(other->Rect(), 60, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    driver.RunFrames(1);  // one frame at full speed: 1 unit
    Time::SetTimeScale(0.5f);
    driver.RunFrames(30);  // half a second of real time
    // The time scale is static, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
    // Scaled time gives 1 + 30 * 0.5 = 16 units. The unscaled tween ignores the slowdown and
    // reaches 1 + 30 = 31.
    EXPECT_NEAR(img->Rect()->AnchoredPosition().x, 16, 0.01f);
    EXPECT_NEAR(other->Rect()->AnchoredPosition().x, 31, 0.01f);
}

}  // namespace
