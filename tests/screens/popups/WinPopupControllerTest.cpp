/*
 * Opens the win popup in its regular and daily forms and follows the reward from the press to the
 * payment and the callback that leaves the screen. The fixture stands in for videos, sharing and
 * flying coins: its flags choose the outcome, and its records show what was shown and paid.
 * Waiting times matter throughout, because buttons appear and callbacks run only after animations.
 * The last test covers the objects that appear behind the popup.
 */
#include "engine/os/Os.h"
#include "screens/popups/WinBGObjectsController.h"
#include "tests/screens/popups/PopupFixture.h"

namespace {

// Counts the three ways out of the popup, so a test can tell which one was taken and that it was
// taken once.
class WinPopup : public PopupFixture {
protected:
    // The state and the callbacks are set while the object is inactive, because activation starts
    // the popup and reads the state. State kept by the persister has to be prepared before this
    // call as well.
    WinPopupController* Open(WinPopupController::State state) {
        auto* object = loom::SceneObject::Create("WinPopup");
        object->SetActive(false);
        popup_ = object->AddComponent<WinPopupController>();
        popup_->winPopupState = state;
        popup_->onNextButtonPressed = [this] { ++next_; };
        popup_->onOKButtonPressed = [this] { ++ok_; };
        popup_->hideScene = [this] { ++hidden_; };
        object->SetActive(true);
        return popup_;
    }

    WinPopupController* popup_ = nullptr;
    int next_ = 0, ok_ = 0, hidden_ = 0;
};

TEST_F(WinPopup, ChestBelowFullFillsToItsShareAndOpensTheNextButton) {
    // Eight wins of the 15 a chest needs: the bar must stop at 8 / 15, about 0.53, with no chest
    // and no payment.
    sp_->SetGamesToChest(8);
    sp_->SetCurrentLevel(13);
    Open(WinPopupController::State::Regular);
    EXPECT_EQ(popup_->ChestCountText(), "8 / 15");
    EXPECT_EQ(popup_->Caption(), "UI/LevelIndex");  // the term itself: no translation installed
    EXPECT_TRUE(popup_->NextShown());
    driver_.RunSeconds(2.5);
    EXPECT_NEAR(popup_->ChestFill(), 8.0f / 15.0f, 1e-5);
    EXPECT_FALSE(popup_->ChestNodeShown());
    popup_->NextButtonPressed();
    driver_.RunSeconds(1.6);
    EXPECT_EQ(next_, 1);
    EXPECT_EQ(Paid(), 0);
    // A chest that isn't full keeps its count; only paying out sets it back to 0.
    EXPECT_EQ(sp_->GamesToChest(), 8);
}

TEST_F(WinPopup, CaptionNamesTheLevelJustSolved) {
    // Translates just the caption's term and returns any other unchanged. The placeholder is
    // filled in after translation: the current level is already 13, so the solved one is 12.
    PopupRewardHooks::Current().translate = [](const std::string& term) {
        return term == "UI/LevelIndex" ? std::string("Level {[LVLNUM]}") : term;
    };
    sp_->SetCurrentLevel(13);
    Open(WinPopupController::State::Regular);
    EXPECT_EQ(popup_->Caption(), "Level 12");
}

// One path through the full chest: whether a video is available, whether it is rewarded, whether
// the player lets the offer run out, and the coins expected at the end.
struct ChestCase {
    bool video;
    bool rewarded;
    bool waitOutOffer;
    int paid;
    bool offline = false;
};

class WinPopupChest : public WinPopup, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(WinPopupChest, FullChestPays) {
    const ChestCase c = GetParam();
    videoAvailable_ = c.video;
    videoRewards_ = c.rewarded;
    // Restores the network state when the test leaves, also when an ASSERT returns early. The
    // member before is initialized ahead of the constructor body, so it holds the state from
    // before the change.
    struct Network {
        explicit Network(bool offline) {
            if (offline) loom::Os::SetReachability(loom::NetworkReachability::NotReachable);
        }
        ~Network() { loom::Os::SetReachability(before); }
        loom::NetworkReachability before = loom::Os::Reachability();
    } network(c.offline);
    // An offer needs both a video and a connection, so the offline case expects the plain 25 even
    // though its video would be rewarded.
    const bool offered = c.video && !c.offline;
    sp_->SetGamesToChest(15);  // 14 before the win, counted by the play screen
    const int coins = sp_->AllCoins();
    Open(WinPopupController::State::Regular);
    EXPECT_EQ(popup_->ChestCountText(), "15 / 15");
    EXPECT_FALSE(popup_->NextShown());
    EXPECT_FALSE(popup_->ShareShown());
    // The waits add up in order: 2 s for the bar, then the chest, then the button, plus 0.1 s so
    // the check doesn't fall on the very edge.
    driver_.RunSeconds(2.0 + WinPopupController::kChestAppearTime + WinPopupController::kButtonOpenTime + 0.1);
    ASSERT_TRUE(popup_->ClaimShown());
    EXPECT_EQ(popup_->LastTrigger(), "ChestAppear");
    EXPECT_EQ(popup_->ChestAmountText(), "25");
    EXPECT_EQ(popup_->X2BarShown(), offered);
    if (c.waitOutOffer) {
        driver_.RunSeconds(3.2);
        EXPECT_FALSE(popup_->X2BarShown());
        EXPECT_EQ(popup_->ClaimText(), "UI/Collect");
    }
    popup_->ClaimButtonPressed();  // the video while the offer runs, else the claim
    // The first press went to the video, so the reward still has to be claimed by a second one.
    // After a rewarded video this pays 50; after an unrewarded one the offer first runs out and
    // the claim pays 25.
    if (offered && !c.waitOutOffer) {
        EXPECT_EQ(videosShown_, 1);
        if (!c.rewarded) driver_.RunSeconds(3.2);  // the offer resumed and ran out
        popup_->ClaimButtonPressed();
    }
    driver_.RunSeconds(0.5 + 2.1);
    // Exactly one payment, whichever path was taken; the next line also needs the entry to exist.
    ASSERT_EQ(credits_.size(), 1u);
    EXPECT_EQ(credits_[0].amount, c.paid);
    EXPECT_EQ(credits_[0].divisor, 5);  // five coins fly for 25, ten for 50
    EXPECT_EQ(sp_->AllCoins(), coins + c.paid);
    EXPECT_EQ(sp_->GamesToChest(), 0);
    EXPECT_EQ(next_, 1);
}

// The fifth value may be left out and then means online. The cases are named by index, since test
// names must be unique and can't be made from the flags in a readable way.
INSTANTIATE_TEST_SUITE_P(Cases, WinPopupChest,
                         ::testing::Values(ChestCase{false, false, false, 25},  // no video: no offer
                                           ChestCase{true, true, false, 50},    // watched: doubled
                                           ChestCase{true, false, false, 25},   // not watched: plain
                                           ChestCase{true, true, true, 25},     // offer ran out
                                           ChestCase{true, true, false, 25, true}),  // offline: no offer
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(WinPopup, VideoWithoutRewardResumesTheOffer) {
    videoAvailable_ = true;
    videoRewards_ = false;
    sp_->SetGamesToChest(15);
    Open(WinPopupController::State::Regular);
    // 3.4 s bring the popup to the start of the offer, and one more second uses up part of it.
    driver_.RunSeconds(3.4 + 1.0);  // a second into the offer
    const float left = popup_->X2Fill();
    EXPECT_GT(left, 0.0f);
    popup_->ClaimButtonPressed();
    EXPECT_EQ(videosShown_, 1);
    EXPECT_TRUE(popup_->X2BarShown());
    // No time passes between the two readings, so the same fill means the offer went on from where
    // it stopped and wasn't refilled.
    EXPECT_NEAR(popup_->X2Fill(), left, 1e-5);
    EXPECT_EQ(popup_->RewardValue(), 25);
}

// The day number counts from 0 and the text shown from 1, so day 4 appears as "5".
struct DailyCase {
    int day;
    int reward;
    const char* dayText;
};

class WinPopupDaily : public WinPopup, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(WinPopupDaily, PaysTheDaysRewardThenLeaves) {
    const DailyCase c = GetParam();
    sp_->SetCurrentDailyPuzzleDayNumber(c.day);
    const int coins = sp_->AllCoins();
    Open(WinPopupController::State::Daily);
    EXPECT_TRUE(popup_->DailyOkShown());
    EXPECT_FALSE(popup_->ChestContainerShown());
    EXPECT_EQ(popup_->SubCaption(), std::string("UI/Day ") + c.dayText + "   UI/COMPLETED");
    EXPECT_EQ(popup_->DailyCoinsParam(), c.reward);
    popup_->OkButtonPressed();
    // The second press comes before any time has passed; the coins below are still added only
    // once.
    popup_->OkButtonPressed();  // not pressable any more
    EXPECT_EQ(sp_->AllCoins(), coins + c.reward);
    // The coins are credited at the press, but leaving takes time: the scene is hidden by 1.1 s
    // and the OK callback has come by 1.6 s.
    driver_.RunSeconds(1.1);
    EXPECT_EQ(hidden_, 1);
    driver_.RunSeconds(0.5);
    EXPECT_EQ(ok_, 1);
    EXPECT_EQ(next_, 0);
}

// The rewards fit 10 coins for each day reached, up to 90: day 4 pays 5 x 10 = 50, while day 9
// would make 100 and pays 90, as does day 30.
INSTANTIATE_TEST_SUITE_P(Days, WinPopupDaily,
                         ::testing::Values(DailyCase{0, 10, "1"}, DailyCase{4, 50, "5"}, DailyCase{9, 90, "10"},
                                           DailyCase{30, 90, "31"}),
                         [](const auto& info) { return "Day" + std::to_string(info.param.day); });

TEST_F(WinPopup, DailyGoesOnAfterTheFlightWhenNoCoinLands) {
    landCoins_ = false;  // the coin pool yielded no coin: the landing callback never comes
    Open(WinPopupController::State::Daily);
    popup_->OkButtonPressed();
    // Without a landing the popup must continue by itself after the longest flight. The 1.6 s are
    // the same leaving time as in the daily test above.
    driver_.RunSeconds(PopupRewardHooks::kMaxCoinsFlightTime + 1.6);
    EXPECT_EQ(hidden_, 1);
    EXPECT_EQ(ok_, 1);
    EXPECT_EQ(Paid(), 10);
}

TEST_F(WinPopup, SharePaysOnceAndIsClosedForEightHours) {
    Zv::TimeManager::Instance()->InitTimeManagerWithServerTimeValue(-1, -1);
    Open(WinPopupController::State::Daily);
    ASSERT_TRUE(popup_->ShareShown());
    EXPECT_EQ(popup_->ShareRewardText(), "+20");
    // The failure is tried first, to show that it doesn't use up the one paid share.
    shareSucceeds_ = false;
    popup_->ShareButtonPressed();
    EXPECT_TRUE(popup_->ShareShown());  // a failed share pays nothing and stays available
    EXPECT_EQ(Paid(), 0);
    shareSucceeds_ = true;
    popup_->ShareButtonPressed();
    EXPECT_EQ(Paid(), 20);
    EXPECT_FALSE(popup_->ShareShown());
    popup_->ShareButtonPressed();
    EXPECT_EQ(Paid(), 20);

    // Opening the popup again must not bring the button back, so the closed period has to outlast
    // a single showing.
    popup_->Owner().SetActive(false);
    popup_->Owner().SetActive(true);
    EXPECT_FALSE(popup_->ShareShown());
}

}  // namespace

namespace {

class WinBackground : public PopupFixture {};

TEST_F(WinBackground, NeverTheSameKindTwiceAndHidingStopsTheShow) {
    auto* object = loom::SceneObject::Create("WinBG");
    auto* bg = object->AddComponent<WinBGObjectsController>();
    int previous = bg->ObjectsType();
    // Each show is compared only with the one before, so a kind may return after another has been
    // in between. Twelve rounds make it unlikely that a repeat goes unnoticed.
    for (int show = 0; show < 12; ++show) {
        // By 2.1 s all ten objects exist, so the hiding that follows has a full set to remove.
        driver_.RunSeconds(2.1);
        EXPECT_EQ(bg->Objects().size(), 10u);
        object->SetActive(false);
        EXPECT_TRUE(bg->Objects().empty());
        object->SetActive(true);
        EXPECT_NE(bg->ObjectsType(), previous);
        previous = bg->ObjectsType();
    }
    driver_.RunSeconds(0.5);
    bg->HideAllObjects();  // during the first 2 s: no more objects appear
    // Ends 3 s after the show began, well past the time by which all ten would have appeared.
    driver_.RunSeconds(2.5);
    EXPECT_TRUE(bg->Objects().empty());
    EXPECT_FALSE(bg->CreatingObjects());
}

}  // namespace
