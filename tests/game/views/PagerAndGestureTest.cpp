/*
 * Drives small view components directly and checks the state they expose: page dots, tap counting,
 * a smoothed line, word selection, hint letters and cell layout. Each test builds its own objects
 * on the shared driver. Frames are run only where removal or an animation has to finish; the other
 * tests call the method and read the result at once. The fixture shuts the engine down and resets
 * the locator after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "game/state/Toolbox.h"
#include "game/views/DotsObjectController.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/PathDrawer.h"
#include "game/views/TouchMultitapDetector.h"
#include "game/views/WordsViewController.h"

namespace {

// The pager dots, the smoothed path, the triple tap and the grid view's helpers that no play code
// calls yet.
class SmallViews : public ::testing::Test {
protected:
    SmallViews() { Toolbox::ResetForTesting(); }
    ~SmallViews() override {
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
    }
    loom::TestDriver driver_;
};

TEST_F(SmallViews, PageDotsMoveTheMarkOnlyToAnotherExistingPage) {
    auto* canvas = loom::Widgets::CreateCanvas();
    auto* dots = loom::Widgets::CreateElement(&canvas->Owner(), "Dots")->AddComponent<DotsObjectController>();
    dots->CreateWithPagesNumber(2);
    dots->CreateWithPagesNumber(4);  // the earlier dots go
    // A frame passes before the children are counted, and the expected 4 rather than 6 shows that
    // the first two dots have left the object.
    driver_.RunFrames(1);
    ASSERT_EQ(dots->DotCount(), 4);
    EXPECT_EQ(dots->Owner().ChildCount(), 4u);
    EXPECT_TRUE(dots->ShowsCurrentLook(0));

    struct Case {
        int page;
        int currentAfter;
    };
    // The current page, a negative page and pages beyond the dots change nothing.
    for (const Case& c : {Case{0, 0}, Case{-1, 0}, Case{4, 0}, Case{2, 2}, Case{2, 2}, Case{3, 3}}) {
        dots->SwitchToPage(c.page);
        EXPECT_EQ(dots->CurrentPage(), c.currentAfter) << "page " << c.page;
        // Looks at each dot, not just the current one, so a mark left behind on the earlier page
        // would fail too.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dots->ShowsCurrentLook(i), i == c.currentAfter) << "dot " << i;
    }

    dots->HideWithAnimation(0.2f);
    // Runs 0.3 s for a 0.2 s fade, so the alphas are read after the animation has ended.
    driver_.RunSeconds(0.3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dots->Dot(i)->Alpha(), 0.0f);
    dots->ShowWithAnimation(0.2f);
    driver_.RunSeconds(0.3);
    EXPECT_GT(dots->Dot(3)->Alpha(), dots->Dot(0)->Alpha());  // the mark stands out again
    EXPECT_GT(dots->Dot(0)->Alpha(), 0.0f);
}

TEST_F(SmallViews, TripleTapNeedsEachPressWithinTheTimeOfThePrevious) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, bool>> frames;  // seconds since the last frame, pressed
        int raised;
    };
    // A gap of 0.08 s still counts and one of 0.2 s does not. The gap adds up over frames without
    // a press: 0.1 + 0.1 in the second case. A late press starts a new count, so in the third case
    // the press after 0.3 s is the first of three. The count starts again after a triple, so six
    // presses raise twice, not four times.
    const std::vector<Case> cases{
        {"three quick presses", {{0, true}, {0.05f, true}, {0.05f, true}}, 1},
        {"0.05 s then 0.2 s", {{0, true}, {0.05f, true}, {0.1f, false}, {0.1f, true}}, 0},
        {"a slow start, then three quick", {{0, true}, {0.3f, true}, {0.08f, true}, {0.08f, true}}, 1},
        {"six quick presses", {{0, true}, {0.02f, true}, {0.02f, true}, {0.02f, true}, {0.02f, true}, {0.02f, true}}, 2},
    };
    for (const Case& c : cases) {
        // A new detector for each case keeps presses counted in one case out of the next.
        auto* detector = loom::SceneObject::Create("Taps")->AddComponent<TouchMultitapDetector>();
        int raised = 0;
        detector->onTrippleTap.Add([&raised] { ++raised; });
        for (const auto& [dt, pressed] : c.frames) detector->Step(dt, pressed);
        EXPECT_EQ(raised, c.raised) << c.name;
    }
}

TEST_F(SmallViews, SmoothPathPassesThroughEveryPointInLocalSpace) {
    auto* drawer = loom::SceneObject::Create("Path")->AddComponent<PathDrawer>();
    loom::SceneObject* parent = loom::SceneObject::Create("Moved");
    // The offset parent tells the two spaces apart: world positions would start the line at 100,
    // 100 instead of 0, 0.
    parent->GetTransform().SetPosition({100, 100, 0});
    std::vector<loom::Transform*> points;
    for (loom::Vec3 p : {loom::Vec3{0, 0, 3}, loom::Vec3{2, 1, 0}, loom::Vec3{4, 0, 0}}) {
        loom::SceneObject* o = loom::SceneObject::Create("P", parent);
        o->GetTransform().SetLocalPosition(p);
        points.push_back(&o->GetTransform());
    }
    drawer->DrawSmoothLine(points);
    const auto& line = drawer->_lr->Positions();
    // Three points make two segments, 2 * 10 + 1 = 21 positions, so the given points sit at
    // indexes 0, 10 and 20.
    ASSERT_EQ(line.size(), 21u);  // 10 per segment and the end
    // The first point has z = 3 but the line has 0 there, so depth is dropped.
    EXPECT_EQ(line[0], (loom::Vec3{0, 0, 0}));
    EXPECT_EQ(line[10], (loom::Vec3{2, 1, 0}));
    EXPECT_EQ(line[20], (loom::Vec3{4, 0, 0}));
    // Index 5 is halfway along the first segment, where a straight line from 0, 0 to 2, 1 would
    // have y = 0.5.
    EXPECT_GT(line[5].y, 0.5f);  // a curve, not the chord
    EXPECT_FALSE(drawer->_lr->UseWorldSpace());
}

TEST_F(SmallViews, ShortestAndLongestWordsTakeTheFirstShortestAndTheLastLongest) {
    std::vector<EmptyFrameUIController*> cells;
    for (int i = 0; i < 15; ++i) cells.push_back(loom::SceneObject::Create("C")->AddComponent<EmptyFrameUIController>());
    auto take = [&cells](std::size_t from, std::size_t n) {
        return std::vector<EmptyFrameUIController*>(cells.begin() + static_cast<long>(from),
                                                     cells.begin() + static_cast<long>(from + n));
    };
    // The lengths are 3, 2, 4, 2 and 4, so both ends have a tie: words 1 and 3 are shortest, words
    // 2 and 4 longest. The slices share no cells, so comparing the pointers tells tied words
    // apart.
    const std::vector<std::vector<EmptyFrameUIController*>> words{take(0, 3), take(3, 2), take(5, 4), take(9, 2), take(11, 4)};
    std::vector<EmptyFrameUIController*> longest;
    EXPECT_EQ(WordsViewController::GetTheShortestAndLongestWords(words, longest), words[1]);
    EXPECT_EQ(longest, words[4]);
    // longest still holds word 4 from the call above, so this also shows that an empty input
    // clears it.
    EXPECT_TRUE(WordsViewController::GetTheShortestAndLongestWords({}, longest).empty());
    EXPECT_TRUE(longest.empty());
}

TEST_F(SmallViews, HintLetterIsUpperCasedByTheContentLanguage) {
    struct Case {
        TvConstants::Languages language;
        const char* letter;
        const char* shown;
    };
    // Turkish keeps dotted and dotless i as separate letters, so the same "i" gives a different
    // capital than in English. The German ß stays as it is instead of becoming the two letters SS,
    // which keeps one letter in the cell.
    for (const Case& c : {Case{TvConstants::Languages::tr, "i", "İ"}, Case{TvConstants::Languages::tr, "ı", "I"},
                          Case{TvConstants::Languages::en, "i", "I"}, Case{TvConstants::Languages::ru, "ё", "Ё"},
                          Case{TvConstants::Languages::de, "ß", "ß"}}) {
        auto* cell = loom::SceneObject::Create("Cell")->AddComponent<EmptyFrameUIController>();
        cell->hintChar = c.letter;
        cell->language = c.language;
        cell->OpenHintNow();
        EXPECT_EQ(cell->HintText()->GetText(), c.shown) << c.letter;
        EXPECT_TRUE(cell->HintText()->Owner().ActiveSelf());
    }
}

TEST_F(SmallViews, DailyRowsAreLaidOutAgainByRebuildLayout) {
    auto* grid = loom::SceneObject::Create("Grid")->AddComponent<WordsViewController>();
    grid->InitWithWords({"TEA", "EAT", "RATE"}, {}, true);
    const loom::Vec3 before = grid->CharToWorldPosition(2, 3);
    EXPECT_EQ(before, grid->GetCharPositionRegular(2, 3));
    // Moves the last cell of RATE out of place first; without this the final comparison would hold
    // even if RebuildLayout did nothing.
    grid->DailyFrame(2, 3)->GetTransform().SetLocalPosition({40, 40, 0});
    grid->RebuildLayout();
    EXPECT_EQ(grid->CharToWorldPosition(2, 3), before);
}

}  // namespace
