/*
 * Runs the play scene through hints, super hints, bone shuffling, flying coins and the extra-words
 * box, and checks what each one costs, shows and credits. A test sets the stock and the balance on
 * sp_, acts through mgm_ or buttons_, then advances the driver's clock, because a flying coin is
 * credited when it lands and not when it starts. Sounds and usage events are read back as counts
 * from feedback_, which also supplies the price factors. Tests that must prepare something before
 * the screen exists call LoadContent and CreateScene themselves in place of StartPlay.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

#include "PlayFixture.h"
#include "engine/os/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/state/GameSession.h"
#include "game/views/EmptyFrameUIController.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "screens/popups/ExtraPopupController.h"

namespace {

using ::testing::Contains;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;
using GameState = TvConstants::GameState;

// Shared base of the plain and the parameterized hint tests. It reads the result off the grid
// itself, so a hint that is paid and counted but shows no letter still fails.
class PlayHints : public PlayFixture {
protected:
    // Walks every index of the grid and skips those for which CrossFrame returns null, so the
    // count needs no knowledge of where the level's cells lie.
    int ShownLetters() const {
        int shown = 0;
        for (int cell = 0; cell < WordsViewController::kGridCells; ++cell)
            if (const EmptyFrameUIController* frame = grid_->CrossFrame(cell); frame && frame->ShowsLetter()) ++shown;
        return shown;
    }
};

// ---- Hint ---------------------------------------------------------------------------------------

struct HintCase {
    // Becomes the end of the test's name, so it has to be unique in its suite and made of letters,
    // digits and underscores only.
    const char* name;
    // Multiplies the base price of 50 coins; 0.5 gives a hint for 25.
    float factor;
    int coins;
    // Whether the hint is granted. The letter, usage, event and sound counts are all derived from
    // it, as 1 or 0.
    bool opens;
    // Equal to coins when the hint is refused, since a refusal takes nothing.
    int coinsAfter;
};

class HintPrices : public PlayHints, public ::testing::WithParamInterface<HintCase> {};

// A refusal must leave no trace: the balance, the letters, the usage count, the event and the
// sound are checked in both outcomes, not just after a purchase.
TEST_P(HintPrices, WithoutFreeHintsTheHintCostsThePriceTimesTheFactor) {
    const HintCase c = GetParam();
    StartPlay();
    feedback_.hintsPriceFactor = c.factor;
    // A free hint in stock would be used before any coins, so the stock is emptied to force the
    // payment.
    sp_->SetHints(0);
    sp_->SetAllCoins(c.coins);
    // An optional without a value equals neither wrapped true nor wrapped false, so a missing
    // answer cannot pass for a refusal.
    EXPECT_EQ(Hint(), std::optional<bool>(c.opens));
    EXPECT_EQ(sp_->AllCoins(), c.coinsAfter);
    EXPECT_EQ(ShownLetters(), c.opens ? 1 : 0);
    EXPECT_EQ(sp_->HintsUsed(), c.opens ? 1 : 0);
    EXPECT_EQ(feedback_.Count("used:hint"), c.opens ? 1 : 0);
    EXPECT_EQ(feedback_.Count("hintSound"), c.opens ? 1 : 0);
    if (c.opens) {
        EXPECT_EQ(buttons_->CoinsText(), std::to_string(c.coinsAfter));
    }
}

// With the base price of 50, Full60 leaves 60 - 50 = 10 and Half60 leaves 60 - 25 = 35. At three
// quarters the price is 37.5: the amount taken is cut to 37, so 50 coins become 13, but the
// balance is compared with the uncut price, which is why 37 coins are not enough.
INSTANTIATE_TEST_SUITE_P(Factors, HintPrices,
                         ::testing::Values(HintCase{"Full60", 1, 60, true, 10}, HintCase{"Full40", 1, 40, false, 40},
                                           HintCase{"Half60", 0.5f, 60, true, 35},
                                           HintCase{"ThreeQuarters50", 0.75f, 50, true, 13},
                                           HintCase{"ThreeQuarters37", 0.75f, 37, false, 37}),  // 37.5 > 37
                         [](const auto& info) { return std::string(info.param.name); });

// 50 * 0.75 = 37.5 becomes 37, and 100 * 0.333 = 33.3 becomes 33. The price functions are static
// and depend on the factors in feedback_, so no level has to be started.
TEST_F(PlayHints, PriceFactorsAreTruncated) {
    feedback_.hintsPriceFactor = 0.75f;
    feedback_.specialHintsPriceFactor = 0.333f;
    EXPECT_EQ(MainGameManager::HintPriceInCoins(), 37);
    EXPECT_EQ(MainGameManager::SuperHintPricePerCell(), 33);
}

TEST_F(PlayHints, FreeHintsGoFirstAndALevelWithEveryLetterShownTakesNothing) {
    StartPlay();
    sp_->SetHints(2);
    // Less than the full price of 50, and it has to stay at 10, which shows that the hint came out
    // of the stock.
    sp_->SetAllCoins(10);
    EXPECT_EQ(Hint(), std::optional<bool>(true));
    EXPECT_EQ(sp_->Hints(), 1);
    EXPECT_EQ(buttons_->HintsBadge(), 1);
    EXPECT_EQ(sp_->AllCoins(), 10);

    // Eight more letters are shown with coins (the block has nine cells), then nothing is left.
    sp_->SetHints(0);
    // Well above the 400 coins that eight hints cost at the base price, so the refusal at the end
    // can only come from the lack of hidden letters.
    sp_->SetAllCoins(10000);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(Hint(), std::optional<bool>(true)) << "hint " << i;
    EXPECT_EQ(ShownLetters(), 9);
    driver_.RunSeconds(1.5);  // the coin of cell 1 has arrived
    // Read after the coin has landed. Taken earlier, its credit would show up as a change made by
    // the refused hint.
    const int coins = sp_->AllCoins();
    const int used = sp_->HintsUsed();
    EXPECT_EQ(Hint(), std::optional<bool>(false));
    EXPECT_EQ(sp_->AllCoins(), coins);
    EXPECT_EQ(sp_->HintsUsed(), used);
}

TEST_F(PlayHints, HintOnACoinCellFliesTheCoinAndCreditsItOnArrival) {
    StartPlay();
    sp_->SetHints(20);
    const int coins = sp_->AllCoins();
    int hints = 0;
    // The test does not choose the cell a hint opens, so hints are spent until position 1 leaves
    // the list of coins. The limit of nine, one for each cell of the block, ends the loop even if
    // the coin is never taken.
    while (std::find(mgm_->Level().crossCoinsPositions.begin(), mgm_->Level().crossCoinsPositions.end(), 1) !=
               mgm_->Level().crossCoinsPositions.end() &&
           hints < 9) {
        mgm_->OpenHint(nullptr);
        ++hints;
    }
    ASSERT_LT(hints, 9);
    EXPECT_THAT(mgm_->Level().crossCoinsPositions, Not(Contains(1)));
    // The coin leaves the level's data when it takes off, while the balance waits for the landing.
    // In between it exists only as a coin in flight.
    EXPECT_EQ(mgm_->CoinsInFlight(), 1u);
    EXPECT_EQ(sp_->AllCoins(), coins);
    driver_.RunSeconds(1.0);  // at most a flight time and a third
    EXPECT_EQ(sp_->AllCoins(), coins + 1);
    EXPECT_EQ(mgm_->CoinsInFlight(), 0u);
    EXPECT_EQ(feedback_.Count("coinDrop"), 1);
    // The word of that cell later opens without a second coin.
    PlayWord("BAT");
    driver_.RunSeconds(1.5);
    EXPECT_EQ(sp_->AllCoins(), coins + 1);
}

TEST_F(PlayHints, CoinTakenByAHintStaysGoneWhenTheLevelIsResumed) {
    LoadContent();
    CreateScene();
    grid_->_mainGameManager = mgm_;  // the grid stores its hints for the screen
    ASSERT_TRUE(WaitForTurn());
    sp_->SetHints(20);
    for (int i = 0; i < 9 && !mgm_->Level().crossCoinsPositions.empty(); ++i) mgm_->OpenHint(nullptr);
    ASSERT_TRUE(mgm_->Level().crossCoinsPositions.empty());
    // The coin has to land before the scene is destroyed, because coins still in the air at that
    // moment are not credited and the comparison at the end would start from a lower balance.
    driver_.RunSeconds(1);
    const int coins = sp_->AllCoins();
    loom::Destroy(scene_);
    sp_->Session().gameState = GameState::StartScene;  // the screen was left
    driver_.RunFrames(1);
    CreateScene();
    // The link set earlier belonged to the destroyed scene, so it is made again for the new grid
    // and manager.
    grid_->_mainGameManager = mgm_;
    ASSERT_TRUE(WaitForTurn());
    EXPECT_TRUE(mgm_->Level().crossCoinsPositions.empty());
    EXPECT_THAT(grid_->CoinCells(), ::testing::IsEmpty());
    // BAT covers cell 1, so a coin that had come back with the resumed level would be paid here a
    // second time.
    PlayWord("BAT");
    driver_.RunSeconds(1.5);
    EXPECT_EQ(sp_->AllCoins(), coins);
}

TEST_F(PlayHints, HintButtonOfThePlaySceneReachesTheHint) {
    StartPlay();
    sp_->SetHints(1);
    // The press starts an animation first. The stock and the letter are looked at once it has
    // ended, 1.2 seconds later.
    buttons_->HintButtonPressed();
    EXPECT_TRUE(buttons_->AnimatingHint());
    driver_.RunSeconds(1.2);
    EXPECT_FALSE(buttons_->AnimatingHint());
    EXPECT_EQ(sp_->Hints(), 0);
    EXPECT_EQ(ShownLetters(), 1);
}

// ---- Super hint ---------------------------------------------------------------------------------

struct SuperCase {
    const char* name;
    int specialHints;
    int coins;
    // Number of cells to mark; the test asserts that the grid has at least that many empty ones.
    int cells;
    float factor;
    int specialHintsAfter;
    // Coins left after paying for the cells the stock did not cover, with zero as the lower limit.
    int coinsAfter;
};

class SuperHintPayment : public PlayHints, public ::testing::WithParamInterface<SuperCase> {};

// Each special hint in stock pays for one cell, and the remaining cells cost coins. If the balance
// is too small, it is taken whole and all marked cells still open.
TEST_P(SuperHintPayment, SpecialHintsPayFirstAndCoinsNeverGoBelowZero) {
    const SuperCase c = GetParam();
    StartPlay();
    feedback_.specialHintsPriceFactor = c.factor;
    sp_->SetSpecialHints(c.specialHints);
    sp_->SetAllCoins(c.coins);
    std::vector<EmptyFrameUIController*> empty = grid_->GetEmptyFrames();
    ASSERT_GE(empty.size(), static_cast<std::size_t>(c.cells));
    // OpenSuperHints takes no list of cells. It works from the checked marks, so they have to be
    // set before the call.
    for (int i = 0; i < c.cells; ++i) empty[static_cast<std::size_t>(i)]->SetCheckedForHint(true);
    mgm_->OpenSuperHints();
    EXPECT_EQ(sp_->SpecialHints(), c.specialHintsAfter);
    EXPECT_EQ(sp_->AllCoins(), c.coinsAfter);
    // One use is counted for the whole call, however many cells it opens, while the usage event
    // below is raised once for each cell.
    EXPECT_EQ(sp_->SuperHintsUsed(), 1);
    EXPECT_EQ(feedback_.Count("used:special_hint"), c.cells);
    EXPECT_EQ(buttons_->SpecialHintsBadge(), c.specialHintsAfter);
    // The payment is complete when the call returns, but the letters and their sounds are given a
    // second to appear.
    driver_.RunSeconds(1.0);
    EXPECT_EQ(feedback_.Count("hintSound"), c.cells);
    EXPECT_EQ(ShownLetters(), c.cells);
}

// A cell costs 100 coins at factor 1. One in stock and three cells leave two to pay: 1000 - 200 =
// 800. With 150 coins the same 200 cannot be met, so the balance ends at 0. Two cells out of five
// in stock leave 3, and two cells at 75 give 1000 - 150 = 850.
INSTANTIATE_TEST_SUITE_P(Stock, SuperHintPayment,
                         ::testing::Values(SuperCase{"OneInStockTwoPaid", 1, 1000, 3, 1, 0, 800},
                                           SuperCase{"DueAboveTheBalance", 1, 150, 3, 1, 0, 0},
                                           SuperCase{"AllFromStock", 5, 100, 2, 1, 3, 100},
                                           SuperCase{"DiscountedCells", 0, 1000, 2, 0.75f, 0, 850}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayHints, SuperHintOnACoinCellPaysThatCoinOnce) {
    StartPlay();
    // Covers both marked cells, so the coin's own credit is the only thing that can move the
    // balance.
    sp_->SetSpecialHints(2);
    const int coins = sp_->AllCoins();
    grid_->CrossFrame(0)->SetCheckedForHint(true);
    grid_->CrossFrame(1)->SetCheckedForHint(true);  // the coin cell
    mgm_->OpenSuperHints();
    EXPECT_THAT(mgm_->Level().crossCoinsPositions, Not(Contains(1)));
    EXPECT_FALSE(grid_->CrossFrame(1)->CoinShown());
    EXPECT_EQ(sp_->AllCoins(), coins);
    driver_.RunSeconds(1.5);
    EXPECT_EQ(sp_->AllCoins(), coins + 1);
    PlayWord("BAT");
    driver_.RunSeconds(1.5);
    EXPECT_EQ(sp_->AllCoins(), coins + 1);
    EXPECT_EQ(feedback_.Count("coinDrop"), 1);
}

// ---- Shuffle ------------------------------------------------------------------------------------

TEST_F(PlayHints, TwoPlacesAlwaysTradeAndLargerSetsAlwaysMove) {
    const loom::Vec3 a{1, 0, 0}, b{0, 1, 0};
    for (int seed = 1; seed <= 200; ++seed) {
        // A fixed seed for each round makes a failure repeatable, and the message names the seed.
        loom::Random::Seed(seed);
        std::vector<loom::Vec3> two{a, b};
        MainGameManager::ShuffleBones(two);
        EXPECT_TRUE(two[0] == b && two[1] == a) << "seed " << seed;

        // Every circle size a level has, each arrangement other than the one before (swaps of a pass
        // can undo each other).
        for (int size = 3; size <= 7; ++size) {
            std::vector<loom::Vec3> places;
            // The places differ in x, so a changed order is sure to make the two lists unequal.
            for (int i = 0; i < size; ++i) places.push_back({static_cast<float>(i), 0, 0});
            const std::vector<loom::Vec3> before = places;
            MainGameManager::ShuffleBones(places);
            EXPECT_NE(places, before) << "seed " << seed << ", " << size << " places";
            EXPECT_THAT(places, UnorderedElementsAreArray(before));
        }
    }
    // Nothing to trade: the list stays (and the call ends).
    std::vector<loom::Vec3> same{a, a, a};
    MainGameManager::ShuffleBones(same);
    EXPECT_EQ(same, (std::vector<loom::Vec3>{a, a, a}));
    std::vector<loom::Vec3> one{a};
    MainGameManager::ShuffleBones(one);
    EXPECT_EQ(one, std::vector<loom::Vec3>{a});
}

TEST_F(PlayHints, ShuffleMovesTheBonesToOtherPlacesOnceAtATime) {
    StartPlay();
    driver_.RunSeconds(0.5);  // the placement has settled
    std::vector<loom::Vec3> before;
    for (const auto& bone : mgm_->Bones()) before.push_back(bone->GetTransform().LocalPosition());
    mgm_->ShuffleBones();
    EXPECT_TRUE(mgm_->Shuffling());
    driver_.RunSeconds(0.2);
    mgm_->ShuffleBones();  // ignored while the first runs
    // With the 0.2 seconds above this makes 0.65 since the first call, by which time that shuffle
    // has to be over.
    driver_.RunSeconds(0.45);
    EXPECT_FALSE(mgm_->Shuffling());
    std::vector<loom::Vec3> after;
    for (const auto& bone : mgm_->Bones()) after.push_back(bone->GetTransform().LocalPosition());
    EXPECT_NE(after, before);
    ASSERT_EQ(after.size(), before.size());
    // Positions are matched within a thousandth, because the bones arrive by movement and need not
    // hit the old coordinates to the last bit.
    for (const loom::Vec3& p : after)
        EXPECT_TRUE(std::any_of(before.begin(), before.end(), [p](loom::Vec3 q) {
            return std::abs(p.x - q.x) < 1e-3f && std::abs(p.y - q.y) < 1e-3f;
        })) << "a bone left the circle's places";
}

// ---- Coins --------------------------------------------------------------------------------------

TEST_F(PlayHints, ThreeArrivingCoinsCreditOneEachWithTheBounceAndTheSound) {
    StartPlay();
    auto* icon = loom::SceneObject::Create("UpperCoin", scene_);
    icon->GetTransform().SetPosition({0, 12, 0});
    mgm_->_upperCoin = icon;
    const int coins = sp_->AllCoins();
    std::vector<int> balances;  // at each coin sound
    std::vector<float> bounces;
    // Runs at each landing sound. The balance already includes the coin by then, so the first
    // entry is coins + 1, and the icon stands at its enlarged scale of 1.1.
    feedback_.onCoinDrop = [&] {
        balances.push_back(sp_->AllCoins());
        bounces.push_back(icon->GetTransform().LocalScale().x);
        EXPECT_EQ(buttons_->CoinsText(), std::to_string(sp_->AllCoins()));
    };
    mgm_->AnimateFlyingCoinsToUp({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 1.0f, 0.0f, false);
    EXPECT_EQ(mgm_->CoinsInFlight(), 3u);
    EXPECT_EQ(sp_->AllCoins(), coins);
    driver_.RunSeconds(1.4);  // the longest flight is a third above a second
    EXPECT_EQ(balances, (std::vector<int>{coins + 1, coins + 2, coins + 3}));
    EXPECT_EQ(bounces, (std::vector<float>{1.1f, 1.1f, 1.1f}));
    EXPECT_EQ(mgm_->CoinsInFlight(), 0u);
    driver_.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(icon->GetTransform().LocalScale().x, 1.0f);
    // The callback refers to local variables of this test, so it is removed before they go out of
    // scope.
    feedback_.onCoinDrop = nullptr;
}

TEST_F(PlayHints, CoinsFromTheGridFlyOverTheCanvasToTheCounter) {
    LoadContent();
    // Created before the scene, so that the controller finds a main camera when it looks for one.
    auto* camera = loom::SceneObject::Create("Main Camera")->AddComponent<loom::Camera>();
    camera->SetMain(true);
    CreateScene();
    loom::Canvas* canvas = loom::Widgets::CreateCanvas("Canvas", 10);
    loom::SceneObject* counter = loom::Widgets::CreateElement(&canvas->Owner(), "UpperCoin", {60, 60}, {300, 800});
    mgm_->_mainCanvasTr = &canvas->Owner();
    mgm_->_upperCoin = counter;
    driver_.RunFrames(2);  // the controller has found the camera; the canvas is fitted

    const loom::Vec3 cell{1.5f, 4, 0};  // a grid cell, world units
    mgm_->AnimateFlyingCoinsToUp({cell}, 1.0f, 0.0f, true);
    loom::SceneObject* coin = nullptr;
    // The manager hands back no coin, so it is looked up by name among the canvas's children.
    for (std::size_t i = 0; i < canvas->Owner().ChildCount(); ++i)
        if (canvas->Owner().Child(i)->Name() == "FlyingCoin") coin = canvas->Owner().Child(i);
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(dynamic_cast<loom::RectTransform*>(&coin->GetTransform()), nullptr);
    // The coin starts at a world position but moves over the canvas, so its start is compared with
    // the cell's projection onto the screen.
    const loom::Vec3 start = camera->WorldToScreenPoint(cell);
    EXPECT_NEAR(coin->GetTransform().Position().x, start.x, 0.5f);
    EXPECT_NEAR(coin->GetTransform().Position().y, start.y, 0.5f);
    const int coins = sp_->AllCoins();
    loom::Vec3 last;
    // The position is taken at the landing sound, so the test need not rely on the coin object
    // still existing after its flight.
    feedback_.onCoinDrop = [&] { last = coin->GetTransform().Position(); };
    driver_.RunSeconds(1.4);
    EXPECT_EQ(sp_->AllCoins(), coins + 1);
    const loom::Vec3 end = counter->GetTransform().Position();
    EXPECT_NEAR(last.x, end.x, 0.5f);
    EXPECT_NEAR(last.y, end.y, 0.5f);
    feedback_.onCoinDrop = nullptr;
}

TEST_F(PlayHints, CoinsStillFlyingWhenTheScreenGoesCreditNothing) {
    StartPlay();
    const int coins = sp_->AllCoins();
    mgm_->AnimateFlyingCoinsToUp({{0, 0, 0}, {1, 0, 0}}, 1.0f, 0.0f, false);
    mgm_->AnimateFlyingCoinsToUp({{0, 0, 0}}, 1.0f, 0.5f, false);  // not even launched yet
    driver_.RunFrames(2);
    loom::Destroy(scene_);
    // Longer than both groups would need: about 1.33 seconds for the first, and 0.5 + 1.33 = 1.83
    // for the delayed one.
    driver_.RunSeconds(2);
    EXPECT_EQ(sp_->AllCoins(), coins);
    EXPECT_EQ(feedback_.Count("coinDrop"), 0);
}

// ---- Extra-words box ----------------------------------------------------------------------------

TEST_F(PlayHints, CoinIntoAFullBoxStartsThePulseThatCollectingTheBoxStops) {
    StartPlay();
    auto* block = loom::SceneObject::Create("CoinsBlock", scene_)->AddComponent<CoinsBlockUIController>();
    auto* button = loom::SceneObject::Create("ExtraButton", scene_);
    button->GetTransform().SetPosition({3, -6, 0});
    auto* badge = loom::SceneObject::Create("ExtraBadge", button);
    badge->SetActive(false);
    mgm_->_extraButtonTransform = button;
    mgm_->_extraButtonInfoImage = badge;
    ASSERT_NE(block->Pool(), nullptr);

    sp_->SetExtraboxCoins(StatePersister::MaxCoinsInExtrabox());
    mgm_->AnimateExtraWord();
    // The box is already full, yet the lasting pulse must not start with the launch; it waits for
    // the coin to land and for the check that follows.
    EXPECT_FALSE(mgm_->FullExtraButtonPulsing());
    driver_.RunSeconds(0.9);  // the coin has landed: a single pulse
    EXPECT_EQ(feedback_.Count("coinDrop"), 0);  // the box's landing sound is the block's own
    EXPECT_FALSE(mgm_->FullExtraButtonPulsing());
    driver_.RunSeconds(1.1);  // a second after the landing: the full-box check
    EXPECT_TRUE(mgm_->FullExtraButtonPulsing());
    EXPECT_TRUE(badge->ActiveSelf());
    driver_.RunSeconds(1);  // the first round is over
    float largest = 0;  // the second round comes after the five-second pause
    for (int frame = 0; frame < 6 * 60; ++frame) {
        driver_.RunFrames(1);
        // The scale is sampled after every frame, because a single look could fall between two
        // pulses.
        largest = std::max(largest, button->GetTransform().LocalScale().x);
    }
    EXPECT_TRUE(mgm_->FullExtraButtonPulsing());
    EXPECT_GT(largest, 1.05f);

    // The box is emptied before the collection is announced, so the state is already right when
    // the play screen reacts.
    sp_->SetExtraboxCoins(0);
    ExtraPopupController::OnCoinsCollected();
    EXPECT_FALSE(mgm_->FullExtraButtonPulsing());
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
