#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlayFixture.h"
#include "core/system/Delegate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/kit/PopupKit.h"
#include "game/views/small/DebugPanelController.h"
#include "screens/coins/CoinsBlockUIController.h"

namespace {

// The play scene with a coin counter on a canvas, and every change of the balance recorded.
class CoinPaths : public PlayFixture {
public:
    // The table's paths below reach the play scene through these.
    using PlayFixture::driver_;
    using PlayFixture::mgm_;
    using PlayFixture::scene_;
    using PlayFixture::sp_;

protected:
    void SetUp() override {
        StartPlay();
        feedback_.hintsPriceFactor = 1;
        feedback_.specialHintsPriceFactor = 1;
        loom::Canvas* canvas = loom::Widgets::CreateCanvas("Canvas");
        loom::SceneObject* block = loom::Widgets::CreateElement(&canvas->Owner(), "CoinsBlock", {300, 100}, {300, 860});
        label_ = loom::Widgets::CreateText(block, "Label", "", 44, {200, 80}, loom::Color::Black());
        coins_ = block->AddComponent<CoinsBlockUIController>();
        coins_->coinsText = label_;
        driver_.RunFrames(1);
        StatePersister::OnCoinsChanged += recorder_;
    }
    void TearDown() override {
        StatePersister::OnCoinsChanged -= recorder_;
        CoinCounter::instance.Reset();
    }

public:
    using PlayFixture::Hint;
    // n empty cells without a bonus coin (a coin's credit is a path of its own).
    void PickSuperHintCells(int n) {
        int picked = 0;
        for (EmptyFrameUIController* cell : grid_->GetEmptyFrames()) {
            if (picked == n) break;
            if (cell->CoinShown()) continue;
            cell->SetCheckedForHint(true);
            ++picked;
        }
        ASSERT_EQ(picked, n);
    }
    std::string Label() const { return label_->GetText(); }

public:
    std::vector<std::pair<int, int>> events_;  // balance, change
    Modules::General::Delegate<void(int, int)> recorder_{
        [this](int balance, int change) { events_.emplace_back(balance, change); }};
    CoinsBlockUIController* coins_ = nullptr;
    loom::Text* label_ = nullptr;
};

struct CoinPath {
    const char* name;
    int balance;
    std::function<void(CoinPaths&)> run;
    int change;  // 0: the balance stays and no change is raised
};

class EveryCoinPath : public CoinPaths, public ::testing::WithParamInterface<CoinPath> {};

// Every reward and every price of the game goes through the balance's owner: one change event with
// the right amount, and the play scene's counter shows the new balance once the path is done.
TEST_P(EveryCoinPath, RaisesOneChangeWithTheAmountAndTheCounterFollows) {
    const CoinPath& c = GetParam();
    sp_->SetAllCoins(c.balance);
    events_.clear();
    c.run(*this);
    driver_.RunSeconds(3.5);  // flights and count-ups end
    EXPECT_EQ(sp_->AllCoins(), c.balance + c.change);
    if (c.change == 0) {
        EXPECT_TRUE(events_.empty());
    } else {
        ASSERT_EQ(events_.size(), 1u);
        EXPECT_EQ(events_[0], std::make_pair(c.balance + c.change, c.change));
    }
    if (c.change != 0) {
        EXPECT_EQ(buttons_->CoinsText(), std::to_string(sp_->AllCoins()));
        if (coins_) {
            EXPECT_EQ(Label(), std::to_string(sp_->AllCoins()));
        }
    }
}

constexpr int kHint = StatePersister::HintPrice();
constexpr int kSuper = StatePersister::HintSuperPrice();

INSTANTIATE_TEST_SUITE_P(
    Paths, EveryCoinPath,
    ::testing::Values(
        CoinPath{"HintBoughtWithCoins", 1000,
                 [](CoinPaths& t) {
                     t.sp_->SetHints(0);
                     EXPECT_EQ(t.Hint(), std::optional<bool>(true));
                 },
                 -kHint},
        CoinPath{"FreeHintTakesNoCoins", 1000,
                 [](CoinPaths& t) {
                     t.sp_->SetHints(2);
                     EXPECT_EQ(t.Hint(), std::optional<bool>(true));
                 },
                 0},
        CoinPath{"SuperHintCellsPaid", 1000,
                 [](CoinPaths& t) {
                     t.sp_->SetSpecialHints(0);
                     t.PickSuperHintCells(2);
                     t.mgm_->OpenSuperHints();
                 },
                 -2 * kSuper},
        CoinPath{"SuperHintAboveTheBalanceTakesTheBalance", 150,
                 [](CoinPaths& t) {
                     t.sp_->SetSpecialHints(0);
                     t.PickSuperHintCells(3);
                     t.mgm_->OpenSuperHints();
                 },
                 -150},
        CoinPath{"ExtraWordCoinArrives", 300, [](CoinPaths& t) { t.mgm_->AddCoinByExtraWordChar(nullptr); }, 1},
        CoinPath{"DebugCoinsOfThePlayScreen", 300, [](CoinPaths& t) { t.mgm_->AddCoins(); }, 1000},
        CoinPath{"DebugPanelCoins", 300,
                 [](CoinPaths& t) {
                     loom::SceneObject::Create("Debug", t.scene_)->AddComponent<DebugPanelController>()->AddCoinsPressed();
                 },
                 DebugPanelController::kDebugCoins},
        CoinPath{"CounterReward", 300, [](CoinPaths& t) { t.coins_->AnimateAndReward(40, {}, 10); }, 40},
        CoinPath{"CounterDisplayOnly", 300, [](CoinPaths& t) { t.coins_->AnimateAndReward(40, {}, 10, nullptr, true); },
                 0},
        CoinPath{"PopupReward", 300, [](CoinPaths&) { PopupKit::RewardCoins(25, {}, 5, 0.5f); }, 25},
        CoinPath{"PopupRewardWithoutACounter", 300,
                 [](CoinPaths& t) {
                     loom::Destroy(&t.coins_->Owner());
                     t.coins_ = nullptr;
                     t.driver_.RunFrames(1);
                     PopupKit::RewardCoins(25, {}, 5, 0.5f);
                 },
                 25}),
    [](const auto& info) { return std::string(info.param.name); });

// The counter counts a reward up from the old balance while the coins fly, holds a price paid in
// the meantime until the count ends, then shows the balance; a price alone shows at once.
TEST_F(CoinPaths, CounterCountsARewardUpAndEndsOnTheBalanceWhateverChangedMeanwhile) {
    sp_->SetAllCoins(495);
    sp_->AddCoins(5);
    EXPECT_EQ(Label(), "500");
    coins_->AnimateAndReward(100, {}, 10);
    driver_.RunFrames(1);
    EXPECT_EQ(Label(), "500");  // the coins are still flying
    sp_->SpendCoins(30);
    EXPECT_EQ(Label(), "500");
    driver_.RunSeconds(3.5);
    EXPECT_EQ(Label(), "570");
    sp_->SpendCoins(70);
    EXPECT_EQ(Label(), "500");
    sp_->AddCoins(5);
    EXPECT_EQ(Label(), "505");
}

}  // namespace
