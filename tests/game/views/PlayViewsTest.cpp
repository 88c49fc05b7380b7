/*
 * Builds the play views' components on bare scene objects, calls them directly and compares the
 * outcome with values worked out by hand. The fixture's tests share one driver and engine per test
 * plus the Toolbox state, which is reset on both sides of each test. Timed effects are checked
 * after the driver has run some frames or seconds. The two plain tests at the end make their own
 * driver, so they also have to shut its engine down themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/pool/ObjectPool.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Theme.h"
#include "game/state/Toolbox.h"
#include "game/views/BoneController.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/GooLineController.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/ViewColors.h"
#include "game/views/WordsViewController.h"

using ::testing::ElementsAre;

namespace {

// The views on their own, without the play screen: trail segments, bones, the selected letters and
// the grid's bookkeeping.
class PlayViews : public ::testing::Test {
protected:
    // driver_ is a member, so it is already built when this reset runs.
    PlayViews() { Toolbox::ResetForTesting(); }
    // The engine is shut down while driver_ and the Toolbox state still exist; driver_ itself goes
    // after this body. The theme is put back to light because it is global and would carry over
    // into the next test.
    ~PlayViews() override {
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        loom::Theme::SetDark(false);
    }

    // Sets pool_ as a side effect, so a test may read pool_ only after calling this. A size of 0
    // does not cap the dots: the length test draws nine from such a pool, while a size of 4 gives
    // four at most.
    GooLineController* Segment(std::size_t poolSize) {
        pool_ = GooLineController::CreateDotPool(nullptr, poolSize);
        auto* line = loom::SceneObject::Create("GooLine")->AddComponent<GooLineController>();
        line->gooPool = &pool_->Owner();
        return line;
    }

    WordsViewController* Grid() { return loom::SceneObject::Create("Grid")->AddComponent<WordsViewController>(); }

    loom::TestDriver driver_;
    // Null until Segment() runs; the fixture never deletes it.
    loom::ObjectPool* pool_ = nullptr;
};

// A segment of n steps has n + 1 dots, since both ends get one. At ten steps per unit, 0.75 gives
// 7.5, which rounds to the even 8, hence nine dots.
TEST_F(PlayViews, SegmentDotCountFollowsItsLength) {
    GooLineController* line = Segment(0);
    EXPECT_EQ(line->GetGoosNumber(), 0);
    EXPECT_FLOAT_EQ(line->DrawLine({0.25f, 0, 0}, 1, 1, -1), 0.25f);
    EXPECT_EQ(line->GetGoosNumber(), 3);  // n = 2 (2.5 to the even 2)
    line->DrawLine({0.75f, 0, 0}, 1, 1, -1);
    EXPECT_EQ(line->GetGoosNumber(), 9);  // n = 8
    EXPECT_EQ(pool_->ActiveCount(), 9u);  // the earlier dots went back
    // A zero length still counts as one step, so a start and an end dot lie on the same spot.
    line->DrawLine({0, 0, 0}, 1, 1, -1);
    ASSERT_EQ(line->GetGoosNumber(), 2);
    EXPECT_EQ(line->Goos()[1]->GetTransform().Position(), (loom::Vec3{0, 0, 0}));
    line->ClearGoos();
    EXPECT_EQ(pool_->ActiveCount(), 0u);
}

TEST_F(PlayViews, SegmentLeavesOutDotsThePoolCannotGive) {
    GooLineController* line = Segment(4);
    line->color = loom::Color(1, 0, 0, 1);
    // Length 1 asks for ten steps and so eleven dots. The pool gives four, and the draw carries on
    // without the other seven.
    line->DrawLine({1, 0, 0}, 1, 1, -1);
    EXPECT_EQ(line->GetGoosNumber(), 4);
    line->FullClear();
    EXPECT_EQ(pool_->ActiveCount(), 0u);
}

TEST_F(PlayViews, VowelBoneKeepsItsColourAcrossSchemes) {
    auto* vowel = loom::SceneObject::Create("A")->AddComponent<BoneController>();
    vowel->isGlasn = true;
    vowel->FadeInWithTime(0.1f);
    auto* consonant = loom::SceneObject::Create("T")->AddComponent<BoneController>();
    driver_.RunFrames(10);
    // Light has to come last: the consonant check after the loop reads the colour that scheme
    // leaves behind. Consonants take the contrasting colour, DarkColor on light and LightColor on
    // dark.
    for (auto scheme : {TvConstants::ColorSchemeSetting::Dark, TvConstants::ColorSchemeSetting::Light}) {
        vowel->ChangeColorTo(scheme);
        consonant->ChangeColorTo(scheme);
        EXPECT_EQ(vowel->GetColor(), ViewColors::GlasnColor());
    }
    EXPECT_EQ(consonant->GetColor(), ViewColors::DarkColor());
    consonant->ChangeColorTo(TvConstants::ColorSchemeSetting::Dark);
    EXPECT_EQ(consonant->GetColor(), ViewColors::LightColor());
    consonant->ChangeColorTo(TvConstants::ColorSchemeSetting::Auto);  // Auto changes nothing
    EXPECT_EQ(consonant->GetColor(), ViewColors::LightColor());
}

TEST_F(PlayViews, CharsStackStaysHiddenForAnEmptySelection) {
    auto* stack = loom::SceneObject::Create("Stack")->AddComponent<CharsStackViewController>();
    stack->UpdateWithBones({});
    EXPECT_FALSE(stack->Shown());
    EXPECT_EQ(stack->Text(), "");
    auto* bone = loom::SceneObject::Create("Ж")->AddComponent<BoneController>();
    bone->SetCharacter(U'Ж');
    // The same bone passed twice gives two letters; duplicates are not merged.
    stack->UpdateWithBones({bone, bone});
    EXPECT_TRUE(stack->Shown());
    EXPECT_EQ(stack->Text(), "ЖЖ");
    stack->Hide();
    EXPECT_FALSE(stack->Shown());
    // Hiding also deactivates the text's own object, beyond what Shown() reports.
    EXPECT_FALSE(stack->TextObject()->Owner().ActiveSelf());
}

TEST_F(PlayViews, CrosswordNumbersOpensAndHints) {
    // Each inner list holds the cells of the word at the same index, letter by letter, so EF (0,
    // 1) and EG (1, 11) share cell 1. The last argument puts a coin in cell 11.
    WordsViewController* grid = Grid();
    // Words 3 and 5 start in cell 0; word 4 crosses word 3.
    grid->InitWithCrossword({"AB", "CD", "EF", "EG", "EH"}, {{50, 51}, {60, 61}, {0, 1}, {1, 11}, {0, 10}}, {11});
    EXPECT_EQ(grid->CrossFrame(0)->WordNumberText(), "3/5");
    EXPECT_EQ(grid->CrossFrame(50)->WordNumberText(), "1");
    // No word uses cell 99: its frame can be asked for but is not visible.
    EXPECT_FALSE(grid->CrossFrame(99)->Visible());

    std::vector<loom::Vec3> positions;
    std::vector<int> coins;
    // An unknown word answers -1, yet positions still gets one entry per letter. The next call
    // refills the same vector, which is why positions[1] is then cell 11.
    EXPECT_EQ(grid->OpenWord("XY", positions, coins, 0), -1);
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(grid->OpenWord("EG", positions, coins, 0), 3);
    EXPECT_THAT(coins, ElementsAre(11));
    EXPECT_EQ(positions[1], grid->CrossFrame(11)->GetTransform().Position());
    // The crossing word EF now shows its F (cell 1).
    EXPECT_THAT(grid->GetCharIndexesWithHintsOrCharsOpened(2), ElementsAre(1));

    // Hints: first letters in level order, skipping shown ones.
    loom::Vec3 at;
    EmptyFrameUIController* cell = nullptr;
    // First letters give 50, 60 and 0; EG's is already open. Second letters give 51, 61 and 10,
    // since opening EG has shown cells 1 and 11.
    const std::vector<int> expected{50, 60, 0, 51, 61, 10};  // EH starts in the hinted cell 0
    for (int wanted : expected) {
        ASSERT_TRUE(grid->OpenCharByHintButtonPressedCrossword(at, cell));
        EXPECT_EQ(cell->selfIndex, wanted);
        EXPECT_EQ(at, cell->GetTransform().Position());
    }
    // With every letter shown the call fails and clears both outputs, so nothing from the previous
    // hint remains in them.
    EXPECT_FALSE(grid->OpenCharByHintButtonPressedCrossword(at, cell));
    EXPECT_EQ(cell, nullptr);
    EXPECT_EQ(at, (loom::Vec3{}));
    EXPECT_TRUE(grid->GetEmptyFrames().empty());
}

TEST_F(PlayViews, SuperHintPickerRefusesACellItCannotPayFor) {
    WordsViewController* grid = Grid();
    auto* popupObject = loom::SceneObject::Create("Picker");
    // The picker stays inactive until the grid and the picker know each other and the words are
    // laid out. On activation it then finds six cells, three for each word.
    popupObject->SetActive(false);
    auto* popup = popupObject->AddComponent<SuperHintPopupController>();
    popup->wordsViewController = grid;
    grid->_superHintPopup = popup;
    grid->InitWithWords({"TEA", "EAT"}, {}, true);
    popupObject->SetActive(true);  // no state: no special hints, no coins
    ASSERT_EQ(popup->EmptyFrames().size(), 6u);
    EmptyFrameUIController* cell = popup->EmptyFrames()[0];
    EXPECT_TRUE(cell->Pressable());
    // The cell can be pressed, but with neither a special hint nor coins to pay for it the check
    // is refused and no confirm button appears.
    cell->CheckForHint();
    EXPECT_FALSE(cell->CheckedForHint());
    EXPECT_FALSE(popup->ConfirmShown());
    popup->Hide();
    // A second Hide() while the first is still animating must not disturb it.
    popup->Hide();
    driver_.RunSeconds(0.5);  // the disappear animation
    EXPECT_FALSE(popupObject->ActiveSelf());
    EXPECT_FALSE(cell->Pressable());
}

TEST_F(PlayViews, DailyHintsOpenFirstLettersFromTheTopLine) {
    WordsViewController* grid = Grid();
    // The map gives word 4 (HEARTS) a coin on letter 1.
    grid->InitWithWords({"TEA", "EAT", "RATE", "TREAT", "HEARTS"}, {{4, {1}}}, true);
    const std::vector<int>& order = grid->WordsOrder();
    ASSERT_EQ(order.size(), 5u);
    loom::Vec3 at;
    int word = -1, letter = -1;
    // Five hints open letter 0 of each word in display order; the sixth, after the loop, returns
    // to the top word for letter 1.
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(grid->OpenCharByHintButtonPressedWords(at, word, letter, 0));
        EXPECT_EQ(word, order[static_cast<std::size_t>(k)]);
        EXPECT_EQ(letter, 0);
    }
    ASSERT_TRUE(grid->OpenCharByHintButtonPressedWords(at, word, letter, 0));
    EXPECT_EQ(letter, 1);
    EXPECT_THAT(grid->GetCharIndexesWithHintsOrCharsOpened(order[0]), ElementsAre(0, 1));
    EXPECT_TRUE(grid->DailyFrame(4, 1)->CoinShown());
    // Numbers follow the display order, so the word shown first is 1 whatever its index in the
    // level.
    EXPECT_EQ(grid->DailyFrame(order[0], 0)->WordNumberText(), "1");
}

}  // namespace

#include "game/views/UIPensilHint.h"

namespace {

// The test calls the three Ended methods by hand in place of the animations, so each step of
// Appearing, Drawing, Hiding and Wait can be checked without running frames.
TEST(PencilHint, CyclesOncePerHintAndIgnoresHintsWhileBusy) {
    loom::TestDriver driver;
    auto* pencil = loom::SceneObject::Create("Pencil")->AddComponent<UIPensilHint>();
    pencil->ApplyPensilHint({1, 2, 0}, nullptr);
    EXPECT_EQ(pencil->State(), UIPensilHint::HintState::Appearing);
    pencil->AppearEnded();
    EXPECT_EQ(pencil->State(), UIPensilHint::HintState::Drawing);
    pencil->ApplyPensilHint({5, 5, 0}, nullptr);  // busy drawing: the pencil stays
    EXPECT_EQ(pencil->GetTransform().Position(), (loom::Vec3{1, 2, 0}));
    pencil->DrawEnded();
    EXPECT_EQ(pencil->State(), UIPensilHint::HintState::Hiding);
    pencil->HideEnded();
    EXPECT_EQ(pencil->State(), UIPensilHint::HintState::Wait);
    EXPECT_THROW(pencil->SetStateForTesting(6), std::out_of_range);
    driver.GetEngine().Shutdown();
}

}  // namespace

#include "game/views/UISuperHint.h"

namespace {

TEST(SuperHintMarker, FliesToItsCellBurstsAndGoes) {
    loom::TestDriver driver;
    Toolbox::ResetForTesting();
    auto* marker = loom::SceneObject::Create("Marker")->AddComponent<UISuperHint>();
    // The handle turns false once the marker is destroyed, while the raw pointer would dangle.
    loom::Handle<UISuperHint> handle(marker);
    marker->FlyHint({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}}, 0.5f, 0.1f);
    // 0.7 s is longer than the two times passed above together (0.6 s), so the marker has arrived
    // and its burst is on.
    driver.RunSeconds(0.7);
    ASSERT_TRUE(handle);
    EXPECT_NEAR(marker->GetTransform().Position().x, 3, 1e-3f);
    EXPECT_TRUE(marker->Parts()->Owner().ActiveSelf());
    EXPECT_FALSE(marker->PartsTrail()->IsPlaying());
    // By now the marker has removed itself; only the handle may be used from here on.
    driver.RunSeconds(1.0);
    EXPECT_FALSE(handle);
    driver.GetEngine().Shutdown();
    Toolbox::ResetForTesting();
}

}  // namespace
