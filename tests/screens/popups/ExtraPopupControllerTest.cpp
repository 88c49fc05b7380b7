/*
 * Tests the extra-coins popup against a real state object and the recording hooks of PopupFixture.
 * Open writes the box amount and the video flag into the state, then activates the popup. Button
 * presses run the popup's own logic, and the tests read the outcome from its text and sum, from
 * credits_ and from the stored coins. Closing passes through the two callbacks that Open installs,
 * which count the top bar closes and note whether the bar is disabled.
 */
#include "screens/popups/ExtraPopupController.h"

#include "tests/screens/popups/PopupFixture.h"

namespace {

class ExtraPopup : public PopupFixture {
protected:
    ExtraPopupController* Open(int box, bool videoViewed = false) {
        sp_->SetExtraboxCoins(box);
        sp_->SetExtraCoinsVideoViewed(videoViewed);
        if (!popup_) {
            auto* object = loom::SceneObject::Create("ExtraPopup");
            // Kept inactive until both callbacks are set, so the popup's first activation already
            // finds them.
            object->SetActive(false);
            popup_ = object->AddComponent<ExtraPopupController>();
            popup_->setTopBarCloseDisabled = [this](bool disabled) { closeDisabled_ = disabled; };
            popup_->closeThroughTopBar = [this] {
                ++topBarCloses_;
                popup_->Hide();  // the play scene's closing action
            };
        }
        popup_->Owner().SetActive(true);
        driver_.RunSeconds(0.4);  // the collect button has opened
        return popup_;
    }

    ExtraPopupController* popup_ = nullptr;
    bool closeDisabled_ = false;
    int topBarCloses_ = 0;
};

// One opening of the box: 10 is added from 50 coins up and 25 for a watched video, so 50 with a
// video pays 85, while 30 pays just 30.
struct BoxCase {
    int box;
    bool video;  // a rewarded video is available
    bool watch;  // and watched
    const char* text;
    int paid;
    // Whole-number division: a payout of 5 flies 2 coins with a divisor of 2, and 3 flies 3 only
    // with a divisor of 1.
    int coinsFlying;  // paid / divisor
};

class ExtraPopupBox : public ExtraPopup, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ExtraPopupBox, ShowsAndPaysTheBox) {
    const BoxCase c = GetParam();
    videoAvailable_ = c.video;
    int collected = 0;
    Modules::General::Delegate<void()> onCollected([&] { ++collected; });
    ExtraPopupController::OnCoinsCollected += onCollected;
    Open(c.box);
    EXPECT_EQ(popup_->VideoButtonShown(), c.video && c.box >= 50);
    if (c.watch) popup_->VideoButtonPressed();
    EXPECT_EQ(popup_->KolvoText(), c.text);
    EXPECT_EQ(popup_->Kolvo(), c.paid);
    const int coins = sp_->AllCoins();
    popup_->CollectButtonPressed();
    // Unsubscribed before the ASSERT below, which leaves the test on failure; the static event
    // would otherwise keep a delegate that refers to a dead local counter.
    ExtraPopupController::OnCoinsCollected -= onCollected;
    ASSERT_EQ(credits_.size(), 1u);
    EXPECT_EQ(credits_[0].amount, c.paid);
    EXPECT_EQ(c.paid / credits_[0].divisor, c.coinsFlying);
    EXPECT_EQ(sp_->AllCoins(), coins + c.paid);
    EXPECT_EQ(sp_->ExtraboxCoins(), 0);
    EXPECT_FALSE(sp_->ExtraCoinsVideoViewed());
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(closeDisabled_);
    driver_.RunSeconds(0.4);
    EXPECT_FALSE(popup_->Owner().ActiveSelf());
    EXPECT_FALSE(closeDisabled_);
    EXPECT_EQ(topBarCloses_, 1);  // the bar left its popup state
}

INSTANTIATE_TEST_SUITE_P(Boxes, ExtraPopupBox,
                         ::testing::Values(BoxCase{50, false, false, "50 + 10", 60, 4},
                                           BoxCase{50, true, true, "50 + 10 + 25", 85, 4},
                                           BoxCase{30, true, false, "30", 30, 4},
                                           BoxCase{3, false, false, "3", 3, 3},
                                           BoxCase{5, false, false, "5", 5, 2}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ExtraPopup, EmptyBoxCannotBeCollectedEvenAfterAVideo) {
    Open(0, true);
    // The video's 25 counts in the sum, but it does not make an empty box collectable: the press
    // pays nothing and the popup stays open.
    EXPECT_EQ(popup_->Kolvo(), 25);
    EXPECT_FALSE(popup_->CollectEnabled());
    popup_->CollectButtonPressed();
    EXPECT_TRUE(credits_.empty());
    EXPECT_TRUE(popup_->Owner().ActiveSelf());
}

TEST_F(ExtraPopup, ShareAt45MakesAFullBoxWithItsBonus) {
    Open(45);
    EXPECT_TRUE(popup_->SharingButtonShown());
    shareSucceeds_ = false;
    popup_->ShareButtonPressed();
    EXPECT_EQ(sp_->ExtraboxCoins(), 45);
    shareSucceeds_ = true;
    popup_->ShareButtonPressed();
    // The share adds 20 to the box, and 45 + 20 = 65 passes 50, so the bonus of 10 joins the text.
    EXPECT_EQ(sp_->ExtraboxCoins(), 65);
    EXPECT_EQ(popup_->KolvoText(), "65 + 10");
    driver_.RunSeconds(2.1);
    EXPECT_FLOAT_EQ(popup_->Progress(), 1.0f);
}

TEST_F(ExtraPopup, UnrewardedVideoPaysNothingAndIsOfferedAgain) {
    videoAvailable_ = true;
    videoRewards_ = false;
    Open(50);
    popup_->VideoButtonPressed();
    EXPECT_EQ(videosShown_, 1);
    EXPECT_EQ(popup_->Kolvo(), 60);
    EXPECT_TRUE(popup_->VideoButtonShown());
}

TEST_F(ExtraPopup, BackClosesThroughTheTopBarAndLeavesTheCoinsInTheBox) {
    Open(20);
    popup_->BackButtonPressed();
    EXPECT_EQ(topBarCloses_, 1);
    driver_.RunSeconds(0.4);
    EXPECT_FALSE(popup_->Owner().ActiveSelf());
    EXPECT_EQ(sp_->ExtraboxCoins(), 20);
    EXPECT_TRUE(credits_.empty());
    // Still one: the Hide run from the callback does not ask the top bar to close again.
    EXPECT_EQ(topBarCloses_, 1);
}

}  // namespace
