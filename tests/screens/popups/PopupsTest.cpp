/*
 * Tests the found-component, daily reward, cheer-up and tutorial popups, the tutorial light and
 * the start screen caption on the headless engine of PopupsFixture. Each test creates its
 * controller, calls its public methods as a button or opener would, and lets Run advance the
 * frames so that tweens and delays play out. Checks made before a Run cover what must happen at
 * once, and checks after it cover what the animation brings. Coins are read from the shared state
 * object, and openers are lambdas that count how often they are answered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/ExcellentPopupController.h"
#include "game/views/TutorialLightController.h"
#include "game/views/TutorialMessagePopupController.h"
#include "screens/popups/DiamondRewardPopupController.h"
#include "screens/popups/FoundComponentController.h"
#include "screens/popups/MainCaptionController.h"
#include "tests/screens/popups/PopupsFixture.h"

namespace {

using PlayPopups = PopupsFixture;

// ---- Found-component popup: the timed share offer ------------------------------------------------

class FoundComponent : public PopupsFixture {
protected:
    // Every test of this group starts with the popup just opened for NET and no frame run since,
    // so its times count from here.
    FoundComponent() {
        auto picture = std::make_shared<loom::AlphaImage>();  // the picture shared with the text
        picture->width = picture->height = 4;
        picture->pixels.assign(16, 0xFF3366CCu);
        sp_->_imageToShare = picture;
        popup_ = FoundComponentController::Create(Root());
        popup_->Show("NET", 3, [this] { ++closedAnswers_; });
    }
    FoundComponentController* popup_ = nullptr;
    int closedAnswers_ = 0;  // calls of the opener's answer
};

TEST_F(FoundComponent, AnswersAtOnceWhenItCannotShowAndNotAgainLater) {
    loom::SceneObject* hidden = loom::Widgets::CreateElement(Root(), "Hidden", {1080, 1920});
    hidden->SetActive(false);
    FoundComponentController* unseen = FoundComponentController::Create(hidden);
    int answers = 0;
    // The inactive parent keeps the popup off screen, so Show answers inside the call; otherwise
    // the opener would wait for a close that the player cannot make.
    unseen->Show("PEAR", 5, [&answers] { ++answers; });
    EXPECT_EQ(answers, 1);
    hidden->SetActive(true);
    Run(1);
    // The popup can still be closed once its parent is active, but its answer was used up by Show,
    // so the count stays at one.
    unseen->OkButtonPressed();
    Run(1);
    EXPECT_FALSE(unseen->Owner().ActiveSelf());
    EXPECT_EQ(answers, 1);
}

struct ShareCase {
    const char* name;
    double pressAt;  // seconds after the popup opened
    bool okFirst;    // OK pressed just before the share
    bool pays;
};

// The bar ends at 1.4 + 3 = 4.4 s, so a press at 4.2 s pays and one at 4.6 s does not. OK ends the
// offer early, even though 2.0 s lies well inside the bar's time.
TEST_F(FoundComponent, ShareButtonPaysOnlyWhileItsBarRuns) {
    // The bar runs out 1.4 s + TimeX2 (3 s) after opening.
    const ShareCase cases[] = {
        {"share button just popped in", 1.5, false, true},
        {"bar nearly out", 4.2, false, true},
        {"bar run out", 4.6, false, false},
        {"after OK", 2.0, true, false},
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Shows the same popup again, which restarts the bar, so pressAt counts from this call in
        // each case.
        popup_->Show("NET", 3);
        Run(c.pressAt);
        if (c.okFirst) popup_->OkButtonPressed();
        const int before = sp_->AllCoins();
        popup_->ShareButtonPressed();  // the desktop share finishes at once
        EXPECT_EQ(sp_->AllCoins(), before + (c.pays ? StatePersister::ShareReward() : 0));
        // The offer is over after the press in all four cases, whether it was paid, had run out or
        // was ended by OK.
        EXPECT_FALSE(popup_->CanShare());
        // The share button shrinks away and goes.
        Run(0.5);
        EXPECT_FALSE(popup_->_shareButton->ActiveSelf());
        popup_->ShareButtonPressed();  // nothing once it is gone
        EXPECT_EQ(sp_->AllCoins(), before + (c.pays ? StatePersister::ShareReward() : 0));
        Run(1);  // let a close finish before the next case
    }
}

TEST_F(FoundComponent, ShareRewardFliesFromTheOfferAndAFailedShareIsFree) {
    Run(2);
    EXPECT_EQ(popup_->_shareCoinsText->GetText(), "+20");
    const int before = sp_->AllCoins();
    // Calls the end of a share directly, without the button. A failure pays nothing and keeps the
    // offer open, so the success that follows can still pay.
    popup_->OnShareFinished(false);
    EXPECT_EQ(sp_->AllCoins(), before);
    EXPECT_TRUE(popup_->CanShare());
    popup_->OnShareFinished(true);
    EXPECT_EQ(sp_->AllCoins(), before + 20);
    // At factor 1 the 20 coins would send up 20 pictures, but the flight stops at 15; the balance
    // still grows by the full 20.
    EXPECT_EQ(coins_->LastFlightCoins(), 15);  // factor 1, capped
    EXPECT_FLOAT_EQ(popup_->_shareBar->FillAmount(), 0);
}

TEST_F(FoundComponent, OkTwiceClosesOnceAndTheNextShowingStaysOpen) {
    Run(1);
    EXPECT_TRUE(popup_->_buttonAnimationController->opened);  // opened by the appear animation
    popup_->OkButtonPressed();
    // The second press falls into the running close and must not start another, which could later
    // hide the next showing or answer the opener twice.
    popup_->OkButtonPressed();
    EXPECT_TRUE(popup_->Closing());
    // The opener is answered when the close animation ends, not on the press.
    EXPECT_EQ(closedAnswers_, 0);
    Run(1);
    EXPECT_FALSE(popup_->Owner().ActiveSelf());
    EXPECT_FALSE(popup_->Closing());
    EXPECT_EQ(closedAnswers_, 1);
    popup_->CloseAnimationFinished();  // a stray end of the animation answers nobody again
    EXPECT_EQ(closedAnswers_, 1);

    popup_->Show("PEAR", 5);
    Run(1);
    EXPECT_TRUE(popup_->Owner().ActiveSelf());
    EXPECT_EQ(popup_->_wordText->GetText(), "PEAR");
    EXPECT_TRUE(popup_->_componentImage->GetSprite() != nullptr);
}

// ---- Daily coin reward popup ---------------------------------------------------------------------

struct RewardCase {
    int reward;
    // Pictures in flight, not coins paid: a reward of 10 sends up 10, while 40, 100 and 200 each
    // send up 15.
    int flying;
};

TEST_F(PlayPopups, DailyRewardCreditsItsAmountOnceAndRestartsItsClock) {
    // One coin in the air per 20 coins, at most 15; a reward under 20 still flies (and pays).
    const RewardCase cases[] = {{200, 15}, {100, 15}, {40, 15}, {10, 10}};
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.reward);
        // Clears the timestamp left by the previous case, so the HasKey check below proves that
        // this collect wrote it.
        Zv::TimeManager::Instance()->RemoveKey(DiamondRewardPopupController::kRewardTimestamp);
        int answers = 0;
        // A handle turns false when its object is destroyed, which a raw pointer could not show;
        // the test relies on this after the close.
        auto popup = loom::Handle<DiamondRewardPopupController>(
            DiamondRewardPopupController::Create(Root(), c.reward, [&answers] { ++answers; }));
        Run(0.1);
        EXPECT_EQ(popup->_coinsText->GetText(), std::to_string(c.reward));
        const int before = sp_->AllCoins();
        popup->CollectButtonPressed();
        // The second press comes while the popup is closing and must pay nothing, so the balance
        // grows by the reward only once.
        popup->CollectButtonPressed();
        EXPECT_EQ(sp_->AllCoins(), before + c.reward);
        EXPECT_EQ(coins_->LastFlightCoins(), c.flying);
        EXPECT_TRUE(Zv::TimeManager::Instance()->HasKey(DiamondRewardPopupController::kRewardTimestamp));
        EXPECT_EQ(answers, 0);  // still on screen while it closes
        Run(0.5);
        EXPECT_FALSE(popup);  // destroyed once closed
        EXPECT_EQ(answers, 1);
        Run(2);  // the coins land
    }
}

TEST_F(PlayPopups, DailyRewardClosedWithoutCollectingPaysNothing) {
    const int before = sp_->AllCoins();
    int answers = 0;
    auto popup = loom::Handle<DiamondRewardPopupController>(
        DiamondRewardPopupController::Create(Root(), 100, [&answers] { ++answers; }));
    Run(0.1);
    popup->CloseButtonPressed();
    popup->CollectButtonPressed();  // too late: the popup is closing
    Run(0.5);
    EXPECT_FALSE(popup);
    EXPECT_EQ(sp_->AllCoins(), before);
    // Closing without collecting leaves the timestamp unwritten, so the reward's clock does not
    // restart; the opener is still answered once.
    EXPECT_FALSE(Zv::TimeManager::Instance()->HasKey(DiamondRewardPopupController::kRewardTimestamp));
    EXPECT_EQ(answers, 1);
}

TEST_F(PlayPopups, DailyRewardAnswersItsOpenerOnceWhenItCannotShowOrIsTakenDown) {
    // Made under an inactive parent it never shows: the opener hears at once, and never again.
    loom::SceneObject* hidden = loom::Widgets::CreateElement(Root(), "Hidden", {1080, 1920});
    hidden->SetActive(false);
    int unseen = 0;
    auto popup = loom::Handle<DiamondRewardPopupController>(
        DiamondRewardPopupController::Create(hidden, 100, [&unseen] { ++unseen; }));
    EXPECT_EQ(unseen, 1);
    hidden->SetActive(true);
    Run(0.1);
    popup->CloseButtonPressed();
    Run(0.5);
    EXPECT_FALSE(popup);
    EXPECT_EQ(unseen, 1);

    // Taken down with its screen while open: the opener hears once.
    int takenDown = 0;
    // Reuses the handle, empty since the first popup was destroyed, for one that is really on
    // screen and so has not answered yet.
    popup = DiamondRewardPopupController::Create(Root(), 100, [&takenDown] { ++takenDown; });
    Run(0.1);
    EXPECT_EQ(takenDown, 0);
    // No button is pressed here: the destruction itself has to answer the opener, or whoever waits
    // for the popup would wait forever.
    loom::Destroy(&popup->Owner());
    Run(0.1);
    EXPECT_FALSE(popup);
    EXPECT_EQ(takenDown, 1);
}

TEST_F(PlayPopups, DailyRewardTemplateBuildsThePopup) {
    DiamondRewardPopupController::RegisterTemplate();
    auto* popup = loom::Templates::Instantiate<DiamondRewardPopupController>(DiamondRewardPopupController::kTemplateName, Root());
    ASSERT_NE(popup, nullptr);
    // The template supplies 100 itself, since no reward is passed on this path.
    EXPECT_EQ(popup->rewardValue, 100);
}

// ---- Cheer-up popup ------------------------------------------------------------------------------

struct CheerCase {
    int wordIndex;
    int pictures;    // banner pictures given to the popup
    bool shown;
    // The level is wordIndex - 1, held to the last picture: 4 gives 3, while 6 with three pictures
    // gives 2 instead of 5. The text still follows wordIndex, and -1 marks the case that shows
    // nothing.
    int level;       // picture and colour used
    const char* text;
};

TEST_F(PlayPopups, CheerUpPicksItsTextAndPictureByLevel) {
    ExcellentPopupController* popup = ExcellentPopupController::Create(Root());
    const CheerCase cases[] = {
        {1, 6, true, 0, "GOOD!"},
        {4, 6, true, 3, "AMAZING!"},
        {6, 3, true, 2, "UNSTOPPABLE!"},  // above the pictures: the last one
        {7, 6, false, -1, ""},            // no such cheer text: hidden at once
    };
    // A copy, because each case overwrites _pics: the case with three pictures is followed by one
    // that needs all six again.
    const auto allPictures = popup->_pics;
    for (const CheerCase& c : cases) {
        SCOPED_TRACE(c.wordIndex);
        popup->_pics.assign(allPictures.begin(), allPictures.begin() + c.pictures);
        popup->wordIndex = c.wordIndex;
        popup->Owner().SetActive(true);
        // Checked with no frame in between: for an index without a text the popup switches itself
        // off during its own activation.
        EXPECT_EQ(popup->Owner().ActiveSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(popup->_text->GetText(), c.text);
        EXPECT_EQ(popup->ShownLevel(), c.level);
        EXPECT_EQ(popup->_image->GetSprite(), popup->_pics[static_cast<std::size_t>(c.level)]);
        EXPECT_EQ(popup->_particles.Get() != nullptr, true);
        // Switched off so that the next case activates it anew, which is when it picks its text
        // and picture.
        popup->Owner().SetActive(false);
    }
}

TEST_F(PlayPopups, CheerUpStretchesItsBannerWaitsAndHidesItself) {
    ExcellentPopupController* popup = ExcellentPopupController::Create(Root());
    popup->wordIndex = 3;
    popup->Owner().SetActive(true);
    EXPECT_FLOAT_EQ(popup->_text->Alpha(), 0);
    Run(0.6);
    // The banner grows to the width of its text plus _margins, so a longer cheer gets a wider
    // banner.
    EXPECT_NEAR(popup->_image->Rect()->Width(), popup->_textSize.x + popup->_margins, 1);
    EXPECT_FLOAT_EQ(popup->_text->Alpha(), 1);
    Run(2.0);
    // This is 0.6 + 2.0 = 2.6 s after the showing began; 0.6 s later, at 3.2 s, the popup must
    // have hidden itself.
    EXPECT_TRUE(popup->Owner().ActiveSelf());  // still in its pause
    Run(0.6);
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(popup->_image->Alpha(), 0);

    // Deactivated early (a new selection), it is cleared at once and a later showing starts anew.
    popup->Owner().SetActive(true);
    Run(0.3);
    // Stops the showing at 0.3 s, before its end. Both alphas must be zero without another frame,
    // or the next showing would start from a half-drawn banner.
    popup->Owner().SetActive(false);
    EXPECT_FLOAT_EQ(popup->_text->Alpha(), 0);
    EXPECT_FLOAT_EQ(popup->_image->Alpha(), 0);
    popup->Owner().SetActive(true);
    Run(1);
    EXPECT_TRUE(popup->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(popup->_text->Alpha(), 1);
}

// ---- Tutorial message and light ------------------------------------------------------------------

TEST_F(PlayPopups, TutorialMessageFadesAndIgnoresHidesWhileClosing) {
    TutorialMessagePopupController* popup = TutorialMessagePopupController::Create(Root());
    popup->message = "Swipe the letters";
    // The message is set first because activation copies it into the text.
    popup->Owner().SetActive(true);
    EXPECT_EQ(popup->_messageText->GetText(), "Swipe the letters");
    int shown = 0, hidden = 0, ignored = 0;
    popup->Show([&] { ++shown; });
    Run(0.6);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(popup->_backImage->Alpha(), 1);
    popup->Hide([&] { ++hidden; });
    // A hide during a hide is dropped, not queued: only the first callback runs, and this one
    // stays uncalled even after the fade has ended.
    popup->Hide([&] { ++ignored; });
    popup->OnButtonPressed();  // also ignored while closing
    EXPECT_TRUE(popup->Closing());
    Run(0.6);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(ignored, 0);
    EXPECT_FALSE(popup->Closing());
    EXPECT_TRUE(popup->Owner().ActiveSelf());  // only the press deactivates

    // With the close finished, the press is accepted; it fades the popup and then deactivates it,
    // which Hide alone does not do.
    popup->OnButtonPressed();
    Run(0.6);
    EXPECT_FALSE(popup->Owner().ActiveSelf());
}

TEST_F(PlayPopups, TutorialLightShowsItsHandAfterRealTimeAndHidesItAtOnce) {
    TutorialLightController* light = TutorialLightController::Shared();
    EXPECT_EQ(Toolbox::Instance()->tutorialLightController.Get(), light);
    EXPECT_EQ(TutorialLightController::Shared(), light);  // one light
    // At scale 0 a delay on game time would never end, so the hand appearing below shows that its
    // delay uses real time.
    loom::Time::SetTimeScale(0);  // the hand waits on real time
    light->ShowAt({300, 500}, true);
    loom::Animator* animator = light->_tutorialLightAnimator.Get();
    EXPECT_TRUE(animator->GetBool("Show"));
    EXPECT_TRUE(animator->GetBool("Big"));
    EXPECT_FLOAT_EQ(light->_tutorialLight->Position().x, 300);
    EXPECT_FLOAT_EQ(light->_tutorialHandOnLight->Position().y, 500);
    EXPECT_FALSE(light->HandShown());
    Run(0.35);
    EXPECT_TRUE(light->HandShown());
    light->Hide();
    EXPECT_FALSE(animator->GetBool("Show"));
    EXPECT_FALSE(light->HandShown());

    // A hide before the hand's delay ran keeps the hand away.
    light->ShowAt({100, 100}, false);
    light->Hide();
    // Longer than the 0.35 s that was enough for the hand above, so a delayed showing that Hide
    // failed to cancel would be seen here.
    Run(0.5);
    EXPECT_FALSE(light->HandShown());
    // Restores normal time, so the zero scale set through this static call does not carry over.
    loom::Time::SetTimeScale(1);
}

// ---- Start screen caption ------------------------------------------------------------------------

TEST_F(PlayPopups, CaptionFollowsThePageAndTakesKitchenNamesOnlyOnTheKitchenPage) {
    MainCaptionController* caption = MainCaptionController::Create(Root());
    using State = MainCaptionController::State;
    EXPECT_EQ(caption->_captionText->GetText(), "");
    EXPECT_FLOAT_EQ(caption->_captionText->Alpha(), 0);
    // Each page change gets 1.6 s, enough for the caption to swap its text and fade in fully.
    caption->SetDailyState();
    Run(1.6);
    EXPECT_EQ(caption->CaptionState(), State::Daily);
    EXPECT_EQ(caption->_captionText->GetText(), "DAILY PUZZLE");
    EXPECT_FLOAT_EQ(caption->_captionText->Alpha(), 1);

    caption->SetKitchenCaption("Bakery");  // not on the kitchen page
    Run(1.6);
    EXPECT_EQ(caption->_captionText->GetText(), "DAILY PUZZLE");

    caption->SetKitchenState();
    // Accepted with no frame since SetKitchenState: the state changes at once, while the text on
    // screen follows with the animation. In the opposite order the name would be ignored, as on
    // the daily page above.
    caption->SetKitchenCaption("Bakery");
    Run(1.6);
    EXPECT_EQ(caption->CaptionState(), State::Kitchen);
    EXPECT_EQ(caption->_captionText->GetText(), "Bakery");

    caption->SetMissionsState();
    Run(1.6);
    EXPECT_EQ(caption->_captionText->GetText(), "MISSIONS");
    caption->SetHomeState();
    Run(1.6);
    // The home page has no caption, so the text returns to empty as it was at creation.
    EXPECT_EQ(caption->_captionText->GetText(), "");
}

}  // namespace
