/*
 * Follows a coin reward from the credit to the last landing: the balance rises at once, pooled
 * coins fly to the counter's icon, the label counts up to the balance, and a callback reports the
 * final landing. The fixture wires a block with an icon and a label and sets the balance to 200,
 * from which the expected numbers are worked out. Display-only rewards and extra-word coins run
 * the animation but must leave the balance alone. A derived fixture repeats the count with very
 * long frames.
 */
#include <gtest/gtest.h>

#include "engine/pool/ObjectPool.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "screens/main/TopMenuBarController.h"
#include "tests/screens/ScreensFixture.h"

namespace {

class CoinsBlockTest : public ScreensFixture {
protected:
    // Step and engine settings are passed on so that a derived fixture can change the frame length
    // before the engine starts.
    explicit CoinsBlockTest(double step = 1.0 / 60.0, loom::EngineConfig config = {}) : ScreensFixture(step, config) {
        loom::SceneObject* blockObj = loom::Widgets::CreateElement(Root(), "CoinsBlock", {300, 100}, {200, 800});
        loom::Image* icon = loom::Widgets::CreateShape(blockObj, "Icon", {80, 80}, loom::Theme::Current().coin,
                                                      loom::ShapeKind::Ellipse);
        loom::Text* label = loom::Widgets::CreateText(blockObj, "Label", "", 44, {200, 80}, loom::Color::Black());
        block_ = blockObj->AddComponent<CoinsBlockUIController>();
        block_->coin = &icon->GetTransform();
        block_->coinsText = label;
        sp_->SetAllCoins(200);
    }

    // stoi throws on an empty text, and the label is created empty, so call this once the block
    // has written a number.
    int Label() const { return std::stoi(block_->coinsText->GetText()); }

    CoinsBlockUIController* block_ = nullptr;
};

struct FlightCase {
    int reward, factor, coins;
};

TEST_F(CoinsBlockTest, CreditsFirstFliesAtMostFifteenCoinsAndCountsToTheBalance) {
    // The number of coins is reward / factor in whole numbers, capped at 15: 100 / 5 = 20 becomes
    // 15, 7 / 5 gives 1 and 3 / 5 gives 0. A factor of 0 must give no coins and not divide.
    const FlightCase cases[] = {{100, 5, 15}, {7, 5, 1}, {3, 5, 0}, {5, 0, 0}, {0, 1, 0}, {25, 5, 5}};
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.reward) + "/" + std::to_string(c.factor));
        // Read anew for each case, because the rewards add up: 200, then 300, then 307 and so on.
        const int before = sp_->AllCoins();
        int calls = 0;
        block_->AnimateAndReward(c.reward, {500, 300, 0}, c.factor, [&] { ++calls; }, false, 0.5f);
        EXPECT_EQ(sp_->AllCoins(), before + c.reward);  // at once, before any coin moves
        EXPECT_EQ(block_->LastFlightCoins(), c.coins);
        EXPECT_EQ(static_cast<int>(block_->Pool()->ActiveCount()), c.coins);
        // Four seconds outlast the longest flight, so the next case starts with no coin in the air
        // and a settled label.
        Run(4);
        EXPECT_EQ(block_->Pool()->ActiveCount(), 0u);
        EXPECT_EQ(Label(), before + c.reward);
        EXPECT_EQ(calls, c.coins > 0 ? 1 : 0);  // no coin, no callback
    }
}

TEST_F(CoinsBlockTest, CallbackRunsOnceWhenTheLastCoinLands) {
    int calls = 0;
    // No more than 15 coins fly, so 99 cannot be a real count; a 0 afterwards must have been
    // written by the callback.
    std::size_t flyingAtCallback = 99;
    block_->AnimateAndReward(100, {500, 300, 0}, 5, [&] {
        ++calls;
        flyingAtCallback = block_->Pool()->ActiveCount();
    }, false, 0.5f);
    // Coin i lands 1.7 + 0.07 i s after the call: the fifteenth at 2.68 s.
    Run(2.6);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(block_->Pool()->ActiveCount(), 0u);
    // Now 2.8 s after the call, past the last landing. The callback must find the pool with no
    // active coin, so the last one is handed back before it runs.
    Run(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(flyingAtCallback, 0u);
    Run(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoinsBlockTest, DisplayOnlyRewardLeavesTheBalanceAndStillCounts) {
    block_->AnimateAndReward(30, {500, 300, 0}, 5, nullptr, true, 0);
    EXPECT_EQ(sp_->AllCoins(), 200);
    Run(1.55);
    // The balance stays at 200, so the label is set back to 200 - 30 = 170 and climbs to 200
    // again.
    EXPECT_EQ(Label(), 170);  // the count starts from balance - reward after D
    Run(1.5);
    EXPECT_EQ(Label(), 200);
}

TEST_F(CoinsBlockTest, CoinsEndBelowAHiddenCounter) {
    auto* bar = loom::SceneObject::Create("TopBar")->AddComponent<TopMenuBarController>();
    // This state takes the coin counter off the screen, which sends the coins to a point below the
    // icon.
    bar->SetWinPopupState();
    ASSERT_FALSE(bar->CoinsOnScreen());
    const loom::Vec3 icon = block_->coin->Position();
    block_->AnimateAndReward(10, {500, 300, 0}, 5);
    Run(3);
    // Landed coins stay as children of the pool's object, so their end positions can still be
    // read. 10 / 5 = 2 coins were used.
    loom::SceneObject* holder = &block_->Pool()->Owner();
    ASSERT_EQ(holder->ChildCount(), 2u);
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        const loom::Vec3 p = holder->Child(i)->GetTransform().Position();
        EXPECT_NEAR(p.x, icon.x, 0.5f);
        EXPECT_NEAR(p.y, icon.y - 270, 0.5f);
    }
}

TEST_F(CoinsBlockTest, ExtraWordCoinJumpsAndCallsBackWithoutTouchingTheBalance) {
    int calls = 0;
    block_->AnimateExtraWord({100, 100, 0}, {400, 900, 0}, [&] { ++calls; });
    // The landing lies between 0.7 s and 0.9 s after the call.
    Run(0.7);
    EXPECT_EQ(calls, 0);
    Run(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sp_->AllCoins(), 200);
    EXPECT_EQ(block_->Pool()->ActiveCount(), 0u);
}

loom::EngineConfig LongFrames() {
    loom::EngineConfig config;
    // Raises the cap on a frame's time, so that the 2.5 s frames below reach the animation whole.
    config.maxDeltaTime = 5;
    return config;
}

class CoinsBlockLongFrameTest : public CoinsBlockTest {
protected:
    CoinsBlockLongFrameTest() : CoinsBlockTest(0.7, LongFrames()) {}
};

TEST_F(CoinsBlockLongFrameTest, LabelEndsExactlyOnTheBalanceWhenAFrameJumpsPastTheCount) {
    block_->AnimateAndReward(37, {500, 300, 0}, 5, nullptr, false, 0.5f);
    driver_.RunFrames(3);  // 2.1 s: the count has begun
    // One such frame carries the count well past its end. The label must stop at 200 + 37 = 237
    // and neither overshoot nor keep an earlier value.
    driver_.SetStep(2.5);
    driver_.RunFrames(2);
    EXPECT_EQ(Label(), 237);
}

}  // namespace
