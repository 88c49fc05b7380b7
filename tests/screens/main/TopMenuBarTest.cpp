/*
 * Checks the top bar's state machine by where its five buttons end up. Each test sets a state,
 * lets time run and compares the buttons' heights with the bar's shown and hidden positions, along
 * with its on-screen flags. Popup states also save the state beneath them and a close action,
 * which PopupClose uses up. Delays matter: a check made too early sees a button that is still
 * waiting or sliding.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "screens/main/TopMenuBarController.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using State = MainButtonController::State;

class TopMenuBarTest : public ScreensFixture {
protected:
    TopMenuBarTest() {
        loom::SceneObject* barObj = loom::Widgets::CreateElement(Root(), "TopBar", {1080, 200});
        // bar_ has to be set before the Button calls below, which parent their elements to its
        // owner.
        bar_ = barObj->AddComponent<TopMenuBarController>();
        bar_->_helpButton = Button("Help");
        bar_->_menuButton = Button("Menu");
        bar_->_coinsButton = Button("Coins");
        bar_->_backButton = Button("Back");
        bar_->_closeButton = Button("Close");
    }

    loom::RectTransform* Button(const char* name) {
        auto* rt = loom::Widgets::CreateElement(&bar_->Owner(), name, {120, 120})->TransformAs<loom::RectTransform>();
        // Starting at the hidden height matches a bar that has shown nothing yet, so a button
        // found at SHOW_POS_Y must have been slid there.
        rt->SetAnchoredPosition({0, TopMenuBarController::HIDE_POS_Y});
        return rt;
    }
    static float Y(const loom::Handle<loom::RectTransform>& b) { return b->AnchoredPosition().y; }

    TopMenuBarController* bar_ = nullptr;
};

TEST_F(TopMenuBarTest, ThePlacedBarIsTheInstanceAndAGoneBarIsNotRemadeUntilTheNextIsPlaced) {
    EXPECT_EQ(TopMenuBarController::Instance(), bar_);
    loom::Destroy(&bar_->Owner());
    driver_.RunFrames(1);
    EXPECT_EQ(TopMenuBarController::Instance(), nullptr);  // no bar is made while a scene goes
    EXPECT_EQ(loom::SceneObject::Find("AutoSingletons", true), nullptr);
    auto* next = loom::Widgets::CreateElement(Root(), "NextSceneTopBar")->AddComponent<TopMenuBarController>();
    EXPECT_EQ(TopMenuBarController::Instance(), next);  // the next scene's own bar
}

TEST_F(TopMenuBarTest, EnteringMainSlidesTheBackButtonInAfterAQuarterSecond) {
    bar_->SetDailyState();
    Run(1.5);
    EXPECT_FLOAT_EQ(Y(bar_->_helpButton), TopMenuBarController::SHOW_POS_Y);
    EXPECT_FLOAT_EQ(Y(bar_->_backButton), TopMenuBarController::HIDE_POS_Y);

    bar_->SetMainState();
    // The delay is 0.25 s: at 0.2 s the button is still waiting, at 0.3 s it is flagged on screen
    // though its slide is not checked as finished, and the further second covers the slide.
    Run(0.2);
    EXPECT_FLOAT_EQ(Y(bar_->_backButton), TopMenuBarController::HIDE_POS_Y);  // still waiting
    EXPECT_FALSE(bar_->BackOnScreen());
    Run(0.1);
    EXPECT_TRUE(bar_->BackOnScreen());
    Run(1.0);
    EXPECT_FLOAT_EQ(Y(bar_->_backButton), TopMenuBarController::SHOW_POS_Y);
    EXPECT_FLOAT_EQ(Y(bar_->_helpButton), TopMenuBarController::HIDE_POS_Y);
}

TEST_F(TopMenuBarTest, PopupOverMainRestoresMainAndRunsItsActionsOnce) {
    bar_->SetMainState();
    Run(1.5);
    int opened = 0, closed = 0;
    bar_->SetExtraWordsPopupState([&] { ++opened; }, [&] { ++closed; });
    EXPECT_EQ(opened, 1);  // at once, on entry
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(bar_->CurrentState(), State::ExtraWordsPopup);
    Run(1.5);
    EXPECT_FLOAT_EQ(Y(bar_->_backButton), TopMenuBarController::HIDE_POS_Y);
    EXPECT_FLOAT_EQ(Y(bar_->_closeButton), TopMenuBarController::SHOW_POS_Y);

    // While this flag is set PopupClose is ignored: the state stays and the close action remains
    // pending, so the later call can still run it.
    bar_->disableClosePopupButton = true;
    bar_->PopupClose();
    EXPECT_EQ(bar_->CurrentState(), State::ExtraWordsPopup);
    bar_->disableClosePopupButton = false;

    bar_->PopupClose();
    EXPECT_EQ(bar_->CurrentState(), State::Main);
    EXPECT_EQ(closed, 1);
    // The first close has already used up the saved state and the action, so this one finds
    // nothing to restore or run.
    bar_->PopupClose();  // a second press while the close button slides out
    EXPECT_EQ(bar_->CurrentState(), State::Main);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, 1);
    Run(1.5);
    EXPECT_FLOAT_EQ(Y(bar_->_backButton), TopMenuBarController::SHOW_POS_Y);
    EXPECT_FLOAT_EQ(Y(bar_->_closeButton), TopMenuBarController::HIDE_POS_Y);
    EXPECT_EQ(bar_->SavedStates(), 0u);
    EXPECT_EQ(bar_->PendingCloseActions(), 0u);
}

TEST_F(TopMenuBarTest, SameStateDoesNothingUnlessForced) {
    bar_->SetDailyState();
    Run(1.5);
    // The 0 acts as a marker: had the menu button been slid again, it would have ended at
    // SHOW_POS_Y.
    bar_->_menuButton->SetAnchoredPosition({0, 0});  // moved away by hand
    bar_->SetDailyState();
    Run(1.5);
    EXPECT_FLOAT_EQ(Y(bar_->_menuButton), 0);  // no state change, no slide; flagged on screen anyway
    bar_->_helpButton->SetAnchoredPosition({0, 0});
    bar_->SetDailyState(true);
    Run(1.5);
    EXPECT_FLOAT_EQ(Y(bar_->_helpButton), TopMenuBarController::SHOW_POS_Y);  // help always slides
    EXPECT_FLOAT_EQ(Y(bar_->_menuButton), 0);  // already on screen: not restarted
}

TEST_F(TopMenuBarTest, WinPopupHidesTheCoinsAndAHideCancelsAWaitingAppearance) {
    bar_->SetMainState();
    // No time passes between the two calls, so the back button's appearance is still pending when
    // the win popup hides it. Without the cancel it would slide in over the popup during the next
    // 1.5 s.
    bar_->SetWinPopupState();  // within the appearance delay
    Run(1.5);
    EXPECT_FALSE(bar_->CoinsOnScreen());
    EXPECT_FALSE(bar_->BackOnScreen());
    EXPECT_FLOAT_EQ(Y(bar_->_backButton), TopMenuBarController::HIDE_POS_Y);
    EXPECT_FLOAT_EQ(Y(bar_->_coinsButton), TopMenuBarController::HIDE_POS_Y);
    bar_->SetWinPopupDailyPuzzleState();
    Run(1.5);
    EXPECT_TRUE(bar_->CoinsOnScreen());
}

}  // namespace
