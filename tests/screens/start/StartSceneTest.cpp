/*
 * Tests the start scene from its plain rules up to whole runs. The first groups call static
 * functions with tables of inputs; the rest build the scene headless, on a clock that moves when a
 * test sets now_, and step frames until the start routine has ended or is held by a popup. Stored
 * state and time stamps that steer the start are set before Build, because the routine acts on
 * them once frames run. Presses go to the manager or a controller directly, or as pointer events
 * at the place where an element is drawn.
 */
#include <gtest/gtest.h>
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/os/Os.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/GameSession.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "screens/popups/DiamondRewardPopupController.h"
#include "screens/popups/ShowMessagePopupController.h"
#include "screens/boot/SceneSwitcherController.h"
#include "screens/daily/DailyViewController.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/help/HelpPopupController.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/TopMenuBarController.h"
#include "tests/screens/start/StartSceneFixture.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

// ---- Rules ---------------------------------------------------------------------------------------

class StartSceneRules : public ScreensFixture {};

// The rule is a static function that takes the day as an argument, so no scene or clock is
// involved. The bonus opens when today's is not yet claimed, the first start was on another day,
// the tutorial is finished and the kitchen tutorial is not running.
TEST_F(StartSceneRules, DailyBonusOpensOnlyForAReturningPlayerPastBothTutorials) {
    const int today = 150;
    struct Case {
        const char* name;
        int lastClaimed;
        int firstStartDay;
        bool tutorialFinished;
        TvConstants::GameState state;
        bool opens;
    };
    // The first two rows open the bonus; each later row changes one value of an opening row, so a
    // failure points at one condition. 149 is yesterday and -1 stands for never claimed.
    const std::vector<Case> cases = {
        {"returning player", 149, 100, true, TvConstants::GameState::StartScene, true},
        {"never claimed", -1, 100, true, TvConstants::GameState::StartScene, true},
        {"first-start day, never claimed", -1, today, true, TvConstants::GameState::StartScene, false},
        {"claimed today", today, 100, true, TvConstants::GameState::StartScene, false},
        {"tutorial not finished", 149, 100, false, TvConstants::GameState::StartScene, false},
        {"during the kitchen tutorial", 149, 100, true, TvConstants::GameState::TutorialKitchen, false},
    };
    for (const Case& c : cases) {
        sp_->SetDailyBonusLastDayClaimed(c.lastClaimed);
        sp_->SetFirstStartDay(c.firstStartDay);
        sp_->SetTutorialFinished(c.tutorialFinished);
        sp_->Session().gameState = c.state;
        EXPECT_EQ(StartSceneButtonManager::DailyBonusConditionsHold(*sp_, today), c.opens) << c.name;
    }
}

// Only full spans of 86400 seconds count, at 200 coins each: 2 * 86400 + 3 * 3600 = 183600 seconds
// hold two of them, so 400. One second short of a day, 86399, pays nothing, and a negative elapsed
// time gives 0 rather than a negative sum.
TEST(StartSceneRewards, DailyCoinRewardPaysForWholeDaysOnly) {
    struct Case {
        int elapsed;
        int coins;
    };
    const std::vector<Case> cases = {
        {-1, 0},                     // the clock is not ready
        {0, 0},
        {86399, 0},
        {86400, 200},
        {2 * 86400 + 3 * 3600, 400},  // two days and three hours
        {7 * 86400 + 5, 1400},
    };
    for (const Case& c : cases) EXPECT_EQ(StartSceneButtonManager::DailyCoinReward(c.elapsed), c.coins) << c.elapsed;
}

TEST(StartSceneRewards, CountdownTextShowsHoursWithoutAndTheRestWithTwoDigits) {
    // The seconds split as 7 * 3600 + 5 * 60 + 9 = 25509. Minutes and seconds are padded to two
    // digits; the hours are not, and stay visible when zero.
    EXPECT_EQ(TvConstants::ConvertSecondsToString(25509), "7:05:09");
    EXPECT_EQ(TvConstants::ConvertSecondsToString(59), "0:00:59");
}

// ---- The scene, headless -------------------------------------------------------------------------

class StartSceneRun : public StartSceneFixture {
protected:
    // A returning player on an open day 3 of the daily puzzle with the daily bonus due: the scene
    // built, its bonus popup made.
    StartSceneButtonManager* BuildWithDailyBonusDue() {
        // The order matters: ReturningPlayer marks the bonus as claimed today, so DailyBonusDue
        // has to come after it to set the claim back to yesterday.
        ReturningPlayer();
        DailyDay(2, false);
        DailyBonusDue();
        return Build();
    }
    // The daily coin reward's clock stamped two days and three hours ago: 400 coins are due.
    void CoinRewardDueForTwoDays() {
        Zv::TimeManager* clock = Zv::TimeManager::Instance();
        ASSERT_TRUE(clock->IsReady());
        const auto started = now_;
        // The stamp is taken from the current clock, so the clock is set back 51 hours for the
        // reset and then restored. The elapsed time read afterwards is 183600 seconds, two whole
        // days and a rest that does not pay.
        now_ -= std::chrono::hours(2 * 24 + 3);
        clock->ResetTimeStampForKey(TvConstants::kTMCheckSubcriptionLastTimeKey);
        now_ = started;
    }

    // A returning player on the second daily day, the scene before gone, in another language.
    void StartOverIn(TvConstants::Languages language) {
        // The frame after the destruction lets the old objects go before the next scene is built,
        // so that searches by name or component do not meet them.
        if (scene_.canvas) loom::Destroy(scene_.canvas);
        driver_.RunFrames(1);
        sp_->ChangeLanguageTo(language);
        ReturningPlayer();
        DailyDay(2, false);
    }
};

// Wall time and frames are moved apart here: Run steps frames while now_ stands still, so the text
// has to come from the clock and not from counted frames.
TEST_F(StartSceneRun, CountdownOnTheDailyTabFollowsTheClockAlsoAfterTimeInTheBackground) {
    ReturningPlayer();
    DailyDay(4, true);
    StartSceneButtonManager* manager = Build();
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(manager->CurrentViewState(), Page::Home);
    loom::Text* timer = manager->_dailyTimerOnButtonText.Get();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->Owner().ActiveInHierarchy());
    // 25509 s before midnight when the scene started; a few seconds of the start routine have passed.
    now_ = LocalTime(2026, 6, 14, 16, 54, 51);
    Run(1.05);
    EXPECT_EQ(timer->GetText(), "7:05:09");

    // An hour in the background: the clock moves, the frames do not.
    now_ += std::chrono::hours(1);
    Run(1.05);
    // One hour less: 25509 - 3600 = 21909 seconds, though only about a second of frames ran.
    EXPECT_EQ(timer->GetText(), "6:05:09");

    // Midnight passes while away: the next tick refreshes the daily state for the new day.
    now_ = LocalTime(2026, 6, 15, 0, 0, 30);
    Run(1.05);
    // The stored day moves from 4 to 5 while the last solved puzzle stays 4, so the new day is
    // open: the timer hides and the badge shows.
    EXPECT_EQ(sp_->CurrentDailyPuzzleDayNumber(), 5);
    EXPECT_TRUE(manager->_dailyViewController->canPlay);
    EXPECT_FALSE(timer->Owner().ActiveSelf());
    EXPECT_TRUE(manager->_dailyKlichnik->ActiveSelf());
    EXPECT_NEAR(manager->DailyTimerRemainingTime(), 86400 - 30, 2);
}

TEST_F(StartSceneRun, DailyPageOnDayThirteenWithThePuzzleSolved) {
    ReturningPlayer();
    DailyDay(13, true);
    // This flag sends the start to the Daily page instead of Home. The routine clears it once
    // used, so it steers a single start.
    sp_->Session().dailyWasOpened = true;  // back from the daily puzzle
    StartSceneButtonManager* manager = Build();
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(manager->CurrentViewState(), Page::Daily);
    EXPECT_FALSE(sp_->Session().dailyWasOpened);
    EXPECT_EQ(manager->_viewsRT[0]->AnchoredPosition().x, 0);  // placed without a slide
    DailyViewController* daily = manager->_dailyViewController.Get();
    ASSERT_EQ(daily->_dailyTableElementControllers.size(), 10u);
    EXPECT_FALSE(daily->canPlay);
    for (int i = 0; i < 10; ++i) {
        DailyTableElementController* cell = daily->_dailyTableElementControllers[static_cast<std::size_t>(i)].Get();
        // Stored days count from 0 and labels from 1. Day 13 is therefore DAY 14, in the ten that
        // runs from DAY 11 to DAY 20, at index 13 - 10 = 3. The days up to it are Passed, and with
        // today's puzzle solved no cell is CanPlay.
        const auto expected = i <= 3 ? DailyTableElementController::DailyElementState::Passed
                                     : DailyTableElementController::DailyElementState::NextDays;
        EXPECT_EQ(cell->CurrentState(), expected) << i;
        EXPECT_EQ(cell->_dayNumberText->GetText(), "DAY " + std::to_string(11 + i)) << i;
        EXPECT_EQ(cell->_galka->ActiveSelf(), i <= 3) << i;
        EXPECT_FALSE(cell->_button->Interactable()) << i;
    }
    EXPECT_EQ(daily->_dailyTableElementControllers[9]->_rewardText->GetText(), "+90");
    EXPECT_TRUE(daily->_cantPlayText->Owner().ActiveSelf());
    EXPECT_NE(daily->_cantPlayText->GetText().find("90"), std::string::npos);  // tomorrow's (day 15) bonus
    const std::string header = daily->HeaderText();
    // A search backwards from position 0 can match only at the start, so this tests a prefix.
    // Tomorrow is stored day 14, labelled 15; the text after the label is checked just for a
    // colon.
    EXPECT_EQ(header.rfind("DAY 15 ", 0), 0u) << header;
    EXPECT_NE(header.find(":"), std::string::npos) << header;
    // Nothing to play today: the button is activated in its Daily state but stays closed.
    EXPECT_FALSE(MainButtonController::Instance()->MainButtonOnScreen());
    EXPECT_EQ(MainButtonController::Instance()->ButtonState(), MainButtonController::State::Daily);
    EXPECT_TRUE(sp_->MainButtonActivated());
    // With nothing to play, the press must leave the session and the touches as they were; touches
    // switched off without a scene change would leave the player stuck.
    manager->DailyPlayButtonPressed();
    EXPECT_FALSE(sp_->Session().playingDailyLevel);
    EXPECT_TRUE(sp_->TouchesEnabled());
}

TEST_F(StartSceneRun, OpenPuzzleMakesTodaysCellThePressableLargerOne) {
    ReturningPlayer();
    // An open day 0 stores -1 as the last passed puzzle, so nothing counts as passed and today is
    // the first cell of the first ten.
    DailyDay(0, false);
    StartSceneButtonManager* manager = Build();
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_TRUE(manager->_dailyKlichnik->ActiveSelf());  // the badge calls from the Home page
    manager->DailyButtonPressed();
    Run(1.0);
    EXPECT_EQ(manager->CurrentViewState(), Page::Daily);
    EXPECT_FALSE(manager->_dailyKlichnik->ActiveSelf());
    DailyViewController* daily = manager->_dailyViewController.Get();
    EXPECT_TRUE(daily->canPlay);
    EXPECT_FALSE(daily->_cantPlayText->Owner().ActiveSelf());
    DailyTableElementController* today = daily->_dailyTableElementControllers[0].Get();
    EXPECT_EQ(today->CurrentState(), DailyTableElementController::DailyElementState::CanPlay);
    EXPECT_EQ(today->_dayNumberText->GetText(), "DAY 1");
    EXPECT_EQ(today->_rewardText->GetText(), "+10");
    EXPECT_TRUE(today->_button->Interactable());
    EXPECT_EQ(today->_bg->Rect()->SizeDelta().x - daily->_dailyTableElementControllers[1]->_bg->Rect()->SizeDelta().x, 8);
    for (std::size_t i = 1; i < 10; ++i)
        EXPECT_EQ(daily->_dailyTableElementControllers[i]->CurrentState(), DailyTableElementController::DailyElementState::NextDays);
    EXPECT_EQ(daily->HeaderText().rfind("DAY 1  ", 0), 0u) << daily->HeaderText();
    EXPECT_EQ(MainButtonController::Instance()->ButtonState(), MainButtonController::State::Daily);

    // The playable cell presses the main button, which enters the daily puzzle.
    today->PlayGame();
    // No frames run between the press and these checks: the daily flag and the touch lock are set
    // within the call itself, not by a later step of the scene change.
    EXPECT_TRUE(sp_->Session().playingDailyLevel);
    EXPECT_FALSE(sp_->TouchesEnabled());
}

TEST_F(StartSceneRun, DailyBonusHoldsTheStartRoutineUntilItsPopupHasGone) {
    StartSceneButtonManager* manager = BuildWithDailyBonusDue();
    loom::SceneObject* popup = manager->_dailyBonusPopup.Get();
    ASSERT_NE(popup, nullptr);
    Run(1.1);
    ASSERT_TRUE(popup->ActiveSelf());
    // Two more seconds show that time alone does not release the routine: it goes on when the
    // popup turns inactive, whether or not a reward was collected.
    Run(2.0);
    EXPECT_EQ(manager->CurrentViewState(), Page::Undefined);
    EXPECT_FALSE(sp_->Session().startPreloadCompleted);
    popup->SetActive(false);  // gone (as after its collect)
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(manager->CurrentViewState(), Page::Home);
    EXPECT_TRUE(sp_->Session().startPreloadCompleted);
}

// A daily bonus that cannot show does not hold the start: none built, or a stand-in object without the
// popup's controller, answers at once.
TEST_F(StartSceneRun, DailyBonusThatCannotShowLetsTheStartGoOn) {
    StartSceneButtonManager* manager = BuildWithDailyBonusDue();
    loom::SceneObject* built = manager->_dailyBonusPopup.Get();
    ASSERT_NE(built, nullptr);
    // The handle is emptied before any frame has run, so the routine finds no popup when it gets
    // to the bonus.
    manager->_dailyBonusPopup = loom::Handle<loom::SceneObject>();
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(manager->CurrentViewState(), Page::Home);

    int answers = 0;
    loom::SceneObject* stand = loom::SceneObject::Create("Bonus");
    stand->SetActive(false);
    manager->_dailyBonusPopup = stand;
    // With no controller to report the closing, the callback runs inside this call, before any
    // frame; waiting here would hold the start for good.
    manager->ShowDailyBonus([&answers] { ++answers; });
    EXPECT_TRUE(stand->ActiveSelf());
    EXPECT_EQ(answers, 1);

    // The built popup answers when it goes, once.
    manager->_dailyBonusPopup = built;
    manager->ShowDailyBonus([&answers] { ++answers; });
    Run(0.2);
    EXPECT_TRUE(built->ActiveSelf());
    EXPECT_EQ(answers, 1);
    // The first hiding raises answers from 1 to 2. Showing and hiding the popup again must not
    // raise it to 3, because the callback is used up by the first close.
    built->SetActive(false);
    built->SetActive(true);
    built->SetActive(false);
    EXPECT_EQ(answers, 2);
    loom::Destroy(stand);
}

TEST_F(StartSceneRun, DailyCoinRewardOffersTwoDaysAndWaitsForThePopup) {
    ReturningPlayer();
    DailyDay(2, false);
    CoinRewardDueForTwoDays();
    StartSceneButtonManager* manager = Build();
    std::vector<int> offered;
    std::function<void()> answer;
    // The hook takes the place of making the popup. Returning true tells the manager that one is
    // up, and the kept onClosed lets the test close it later; until it is called the routine
    // waits.
    manager->hooks.showDiamondReward = [&](loom::SceneObject* container, int value, std::function<void()> onClosed) {
        EXPECT_NE(container, nullptr);
        offered.push_back(value);
        answer = std::move(onClosed);
        return true;
    };
    Run(5.0);
    ASSERT_EQ(offered, std::vector<int>{400});
    EXPECT_FALSE(manager->StartRoutineFinished());  // held until the popup goes away
    ASSERT_TRUE(answer);
    answer();
    EXPECT_TRUE(RunUntilStarted(0.5));
}

TEST_F(StartSceneRun, DailyCoinRewardWithoutAPopupLetsTheStartGoOn) {
    ReturningPlayer();
    DailyDay(2, false);
    CoinRewardDueForTwoDays();
    StartSceneButtonManager* manager = Build();
    int offers = 0;
    manager->hooks.showDiamondReward = [&offers](loom::SceneObject*, int, std::function<void()>) {
        ++offers;
        return false;  // none could be made
    };
    EXPECT_TRUE(RunUntilStarted());
    EXPECT_EQ(offers, 1);

    // Asked straight, each way answers exactly once: nothing due, no popup, a popup that closes.
    int answers = 0;
    Zv::TimeManager* clock = Zv::TimeManager::Instance();
    // A new stamp makes the elapsed time 0, so nothing is due: the callback is answered without
    // asking the hook, and offers stays at 1.
    clock->ResetTimeStampForKey(TvConstants::kTMCheckSubcriptionLastTimeKey);
    manager->ProcessDailyCoinReward([&answers] { ++answers; });
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(answers, 1);
    // 25 hours hold one whole day, so a reward is due and the hook is asked. Its refusal does not
    // renew the stamp, which is why the call with the real popup below finds the reward still due.
    now_ += std::chrono::hours(25);
    manager->ProcessDailyCoinReward([&answers] { ++answers; });
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(answers, 2);
    manager->hooks.showDiamondReward = [](loom::SceneObject* container, int value, std::function<void()> onClosed) {
        return DiamondRewardPopupController::Create(container, value, std::move(onClosed)) != nullptr;
    };
    manager->ProcessDailyCoinReward([&answers] { ++answers; });
    auto* popup = loom::SceneObject::FindComponent<DiamondRewardPopupController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(answers, 2);
    popup->CloseButtonPressed();
    Run(0.5);
    EXPECT_EQ(answers, 3);
}

TEST_F(StartSceneRun, DailyCoinRewardPopupCollectsOnceAndTheNextRewardCountsFromTheCollect) {
    ReturningPlayer();
    DailyDay(2, false);
    CoinRewardDueForTwoDays();
    const int coins = sp_->AllCoins();
    StartSceneButtonManager* manager = Build();
    Run(5.0);
    auto* popup = loom::SceneObject::FindComponent<DiamondRewardPopupController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardValue, 400);
    popup->CollectButtonPressed();
    EXPECT_EQ(sp_->AllCoins(), coins + 400);
    ASSERT_TRUE(RunUntilStarted(3));
    EXPECT_EQ(manager->CurrentViewState(), Page::Home);
    // Zero because the collect stamped the clock anew and now_ has not moved since. Without that
    // stamp the value would still be 183600, and the same reward would be due again.
    EXPECT_EQ(Zv::TimeManager::Instance()->ElapsedTimeForKey(TvConstants::kTMCheckSubcriptionLastTimeKey), 0);
}

// The once-a-day bonus and then the coins of the days away, one after the other: each popup has a
// title of its own, in the player's language.
TEST_F(StartSceneRun, DailyBonusAndDailyCoinRewardEachHaveTheirOwnTitle) {
    for (TvConstants::Languages language : {TvConstants::Languages::en, TvConstants::Languages::de}) {
        SCOPED_TRACE(TvConstants::LanguageName(language));
        StartOverIn(language);
        DailyBonusDue();
        CoinRewardDueForTwoDays();
        StartSceneButtonManager* manager = Build();
        Run(1.5);
        ASSERT_TRUE(manager->_dailyBonusPopup->ActiveSelf());
        auto title = [](loom::SceneObject* popup) -> std::string {
            for (loom::Text* text : popup->GetComponentsInChildren<loom::Text>(true))
                if (text->Owner().Name() == "Title") return text->GetText();
            return {};
        };
        const std::string bonusTitle = title(manager->_dailyBonusPopup.Get());
        EXPECT_EQ(bonusTitle, Localization::GetTranslation("UI/DailyBonus"));
        // Hiding the bonus popup frees the start routine, which then comes to the coin reward; the
        // second popup is looked up after the frames it needs for that.
        manager->_dailyBonusPopup->SetActive(false);
        Run(5.0);
        auto* reward = loom::SceneObject::FindComponent<DiamondRewardPopupController>();
        ASSERT_NE(reward, nullptr);
        const std::string rewardTitle = title(&reward->Owner());
        EXPECT_EQ(rewardTitle, Localization::GetTranslation(DiamondRewardPopupController::kTitleTerm));
        EXPECT_FALSE(rewardTitle.empty());
        EXPECT_NE(rewardTitle, bonusTitle);
        reward->CollectButtonPressed();
        ASSERT_TRUE(RunUntilStarted(3));
    }
}

// A press on the coin counter's "+", where it is drawn, answers with a toast under the counter that
// says how coins are earned, in the player's language.
TEST_F(StartSceneRun, PressOnTheCoinCounterTellsHowToEarnCoins) {
    for (TvConstants::Languages language : {TvConstants::Languages::en, TvConstants::Languages::ru}) {
        SCOPED_TRACE(TvConstants::LanguageName(language));
        StartOverIn(language);
        ASSERT_NE(Build(), nullptr);
        ASSERT_TRUE(RunUntilStarted());
        Run(1.5);
        auto* coins = loom::SceneObject::FindComponent<CoinsBlockUIController>();
        ASSERT_NE(coins, nullptr);
        ShowMessagePopupController* toast = coins->_earnCoinsToast.Get();
        ASSERT_NE(toast, nullptr);
        ASSERT_FALSE(toast->Shown());
        const int balance = sp_->AllCoins();
        const loom::Rect plus = coins->plus->TransformAs<loom::RectTransform>()->WorldBounds();
        // World bounds have y pointing up while pointer positions count from the top left, so the
        // centre is converted. The frame between down and up lets the engine handle the press and
        // the release separately.
        driver_.PointerDown(loom::Screen::ToTopLeft(plus.Center()));
        driver_.RunFrames(1);
        driver_.PointerUp(loom::Screen::ToTopLeft(plus.Center()));
        driver_.RunFrames(2);
        ASSERT_TRUE(toast->Shown());
        EXPECT_EQ(toast->Message(), Localization::GetTranslation(CoinsBlockUIController::kEarnCoinsTerm));
        EXPECT_FALSE(toast->Message().empty());
        EXPECT_EQ(sp_->AllCoins(), balance);
        // Under the counter and inside the screen.
        const loom::Rect box = toast->_image->Rect()->WorldBounds();
        const loom::Rect counter = coins->Owner().TransformAs<loom::RectTransform>()->WorldBounds();
        // With y pointing up, the counter's y is its lower edge, so the toast's top may touch it
        // but not pass it.
        EXPECT_LE(box.Max().y, counter.y);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.Max().x, static_cast<float>(loom::Screen::Width()));
        Run(2.5);
        EXPECT_FALSE(toast->Shown());
    }
}

// The "?" of the top bar, pressed where it is drawn, opens the help on the page's own help page: the
// daily puzzle's on the Daily page, the kitchen's on the Kitchen page.
TEST_F(StartSceneRun, HelpButtonOpensTheHelpOnThePagesOwnHelpPage) {
    ReturningPlayer();
    DailyDay(2, false);
    StartSceneButtonManager* manager = Build();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(RunUntilStarted());
    TopMenuBarController* bar = TopMenuBarController::Instance();
    ASSERT_NE(bar, nullptr);
    struct Case {
        void (StartSceneButtonManager::*press)();
        int page;
    };
    // Kitchen comes twice with Daily between, so the help has to follow the page shown at each
    // press and cannot keep an earlier choice.
    for (const Case& c : {Case{&StartSceneButtonManager::KitchenButtonPressed, HelpPopupBuilder::kPageKitchen},
                          Case{&StartSceneButtonManager::DailyButtonPressed, HelpPopupBuilder::kPageDaily},
                          Case{&StartSceneButtonManager::KitchenButtonPressed, HelpPopupBuilder::kPageKitchen}}) {
        (manager->*c.press)();
        Run(1.6);  // the page has slid in and the "?" with it
        // The lookup after the press takes whatever help popup it finds, so none may be left from
        // the round before.
        ASSERT_EQ(loom::SceneObject::FindComponent<HelpPopupController>(), nullptr);
        const loom::Vec2 at = loom::Screen::ToTopLeft(bar->_helpButton->WorldBounds().Center());
        driver_.PointerDown(at);
        driver_.RunFrames(1);
        driver_.PointerUp(at);
        driver_.RunFrames(2);
        HelpPopupController* help = loom::SceneObject::FindComponent<HelpPopupController>();
        ASSERT_NE(help, nullptr) << "page " << static_cast<int>(manager->CurrentViewState());
        EXPECT_EQ(help->HelpIndex(), c.page);
        EXPECT_EQ(help->CurrentHelpIndex(), c.page);
        help->BackButtonPressed();
        Run(0.5);
    }
}

TEST_F(StartSceneRun, FirstLevelBeforeTheTutorialHidesTheTabBar) {
    sp_->SetTutorialFinished(false);
    DailyDay(0, false);
    StartSceneButtonManager* manager = Build();
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_FALSE(manager->_bottomButtons->ActiveSelf());
    EXPECT_EQ(manager->CurrentViewState(), Page::Home);
}

TEST_F(StartSceneRun, TabsSlideThePagesAndIgnoreTheCurrentPage) {
    ReturningPlayer();
    DailyDay(3, false);
    StartSceneButtonManager* manager = Build();
    ASSERT_TRUE(RunUntilStarted());
    const float w = manager->ScreenWidth();
    // Pages are placed in canvas units, 1080 across, though the headless surface is 540 pixels
    // wide. Home has index 2 and Kitchen 3, so going right moves Home out to -1080 while Kitchen
    // comes to 0.
    EXPECT_FLOAT_EQ(w, 1080);
    manager->KitchenButtonPressed();
    Run(1.0);
    EXPECT_EQ(manager->CurrentViewState(), Page::Kitchen);
    EXPECT_EQ(manager->HighlightedTab(), 3);
    EXPECT_NEAR(manager->_viewsRT[3]->AnchoredPosition().x, 0, 0.5f);
    EXPECT_NEAR(manager->_viewsRT[2]->AnchoredPosition().x, -w, 0.5f);
    const float labelX = manager->_bottomPanelText[3]->GetTransform().Position().x;
    EXPECT_NEAR(manager->_bottomPanel->GetTransform().Position().x, labelX, 0.5f);
    EXPECT_NEAR(manager->_bottomPanelText[3]->GetColor().a, 1, 0.01f);
    EXPECT_NEAR(manager->_bottomPanelText[2]->GetColor().a, 0, 0.01f);

    manager->MissionsButtonPressed();  // leftwards: the kitchen leaves to the right
    Run(1.0);
    EXPECT_NEAR(manager->_viewsRT[3]->AnchoredPosition().x, w, 0.5f);
    EXPECT_NEAR(manager->_viewsRT[1]->AnchoredPosition().x, 0, 0.5f);
    // A press on the page already shown must start no slide. The check comes after only 0.2
    // seconds, when a slide begun anew would be likely to show as an offset.
    manager->MissionsButtonPressed();
    Run(0.2);
    EXPECT_NEAR(manager->_viewsRT[1]->AnchoredPosition().x, 0, 0.5f);
    EXPECT_EQ(manager->CurrentViewState(), Page::Missions);
}

TEST_F(StartSceneRun, KitchenTutorialLocksTheTabsBesidesItsOwnStep) {
    ReturningPlayer();
    DailyDay(1, false);
    sp_->Session().gameState = TvConstants::GameState::TutorialKitchen;
    // The start routine replaces this step with ShowingKitchenButton, in which the Kitchen tab is
    // the one way on and the four presses below are ignored.
    sp_->Session().kitchenTutorialState = TvConstants::KitchenTutorialState::ShowingBackButton;
    StartSceneButtonManager* manager = Build();
    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(sp_->Session().kitchenTutorialState, TvConstants::KitchenTutorialState::ShowingKitchenButton);
    manager->DailyButtonPressed();
    manager->MissionsButtonPressed();
    manager->HomeButtonPressed();
    manager->PlayButtonPressed();
    Run(0.5);
    EXPECT_EQ(manager->CurrentViewState(), Page::Home);
    EXPECT_TRUE(sp_->TouchesEnabled());
    manager->KitchenButtonPressed();
    Run(0.5);
    EXPECT_EQ(manager->CurrentViewState(), Page::Kitchen);

    // Set by hand, as the steps inside the kitchen are not played here. In this step the Home tab
    // is open and moves the tutorial on to ShowingPlayButton; Play then ends the tutorial and
    // locks the touches.
    sp_->Session().kitchenTutorialState = TvConstants::KitchenTutorialState::ShowingHomeButton;
    manager->HomeButtonPressed();
    Run(0.6);
    EXPECT_EQ(manager->CurrentViewState(), Page::Home);
    EXPECT_EQ(sp_->Session().kitchenTutorialState, TvConstants::KitchenTutorialState::ShowingPlayButton);
    manager->PlayButtonPressed();
    EXPECT_EQ(sp_->Session().kitchenTutorialState, TvConstants::KitchenTutorialState::NoTutorial);
    EXPECT_FALSE(sp_->TouchesEnabled());
}

TEST_F(StartSceneRun, MainButtonOnHomeCoversTheScreenAndSwitchesToPlay) {
    ReturningPlayer();
    DailyDay(1, false);
    ASSERT_NE(Build(), nullptr);
    ASSERT_TRUE(RunUntilStarted());
    MainButtonController* button = loom::SceneObject::Find("MainButton")->GetComponent<MainButtonController>();
    ASSERT_EQ(button, MainButtonController::Instance());
    EXPECT_EQ(button->ButtonState(), MainButtonController::State::Home);
    // The touches are locked and the cover is up as soon as the press returns, so the checks
    // before the next Run need no frames. The change of scene is checked 0.6 seconds later.
    button->ButtonPressed();
    EXPECT_TRUE(sp_->GDPRShowed());
    EXPECT_FALSE(sp_->TouchesEnabled());
    EXPECT_FALSE(sp_->Session().playingDailyLevel);
    SceneSwitcherController* switcher = ScreensToolbox::Switcher();
    ASSERT_NE(switcher, nullptr);
    EXPECT_TRUE(switcher->SceneHided());
    Run(0.6);
    EXPECT_TRUE(switcher->IsSwitching());
    EXPECT_EQ(switcher->SceneToLoad(), GameScenes::kMainScene);
    EXPECT_TRUE(sp_->TouchesEnabled());  // for the next scene, behind the cover
}

TEST_F(StartSceneRun, ReturningPlayerGetsTheDailyBonusPopupAndTheMenuOpens) {
    StartSceneButtonManager* manager = BuildWithDailyBonusDue();
    ASSERT_NE(manager->_dailyBonusPopup.Get(), nullptr);
    EXPECT_FALSE(manager->_dailyBonusPopup->ActiveSelf());
    Run(1.2);
    EXPECT_TRUE(manager->_dailyBonusPopup->ActiveSelf());
    EXPECT_EQ(manager->CurrentViewState(), Page::Undefined);  // held by the popup

    ASSERT_NE(manager->_menu.Get(), nullptr);
    manager->MenuButtonPressed();
    EXPECT_TRUE(manager->_menu->ActiveSelf());
}

// The links under the home page, pressed where they are drawn, in the player's language.
TEST_F(StartSceneRun, LinksOpenThePolicyAndTermsPagesOnly) {
    ReturningPlayer();
    sp_->ChangeLanguageTo(TvConstants::Languages::de);
    StartSceneButtonManager* manager = Build();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(RunUntilStarted());
    Run(1.0);
    auto* links = loom::SceneObject::Find("Links", true)->GetComponent<loom::Text>();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->PlainText(), "Datenschutz   \xC2\xB7   Bedingungen");
    std::vector<std::string> opened;
    // The launcher is replaced so that no browser opens. The last argument is kept because the
    // address is passed there, and returning true reports a successful start.
    loom::Os::SetProcessLauncherForTests([&opened](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    // A press on each link, found along the text's middle line, and one between them.
    links->ForceMeshUpdate();
    const loom::Rect bounds = links->Rect()->WorldBounds();
    std::vector<loom::Vec2> presses;
    int last = -2;
    for (float x = bounds.x; x < bounds.x + bounds.width; x += 2) {
        const loom::Vec2 at{x, bounds.Center().y};
        const int link = links->FindLinkAt(at);
        // A press is noted where the link under the scan changes, unless both values are negative;
        // last starts at -2, so a first -1 adds nothing. Entering the first link gives a press 6
        // to the right, leaving it gives one 12 to the right in the gap, and entering the second
        // gives the third. Leaving the second may add a fourth, which is not used.
        if (link != last && (link >= 0 || last >= 0)) presses.push_back(at + loom::Vec2{link >= 0 ? 6.0f : 12.0f, 0});
        last = link;
    }
    ASSERT_GE(presses.size(), 3u);
    for (const loom::Vec2& at : {presses[0], presses[1], presses[2]}) {
        driver_.PointerDown(loom::Screen::ToTopLeft(at));
        driver_.RunFrames(1);
        driver_.PointerUp(loom::Screen::ToTopLeft(at));
        driver_.RunFrames(1);
    }
    // Put back before the test ends, because the replaced launcher holds a reference to opened, a
    // local of this test.
    loom::Os::SetProcessLauncherForTests({});
    EXPECT_EQ(opened, (std::vector<std::string>{std::string(StatePersister::PrivacyURL()), std::string(StatePersister::TermsURL())}));
}

}  // namespace
