#include "screens/play/MainSceneButtonManager.h"

#include "game/services/Localization.h"
#include "game/state/GameSession.h"
#include "screens/popups/ExtraPopupController.h"
#include "tests/screens/play/PlayFixture.h"

namespace {

using GameState = TvConstants::GameState;

class PlayButtons : public PlayFixture {
protected:
    // The play scene with the buttons wired to the play screen and the win popup.
    void StartWired() {
        LoadContent();
        CreateScene();
        buttons_->_mainGameManager = mgm_;
        buttons_->_winPopupController = win_;
        buttons_->switchToStartScene = [this] { ++startScenes_; };
        ASSERT_TRUE(WaitForTurn());
    }

    int startScenes_ = 0;
};

struct BadgeCase {
    int hints;
    bool badge;
    const char* count;
    const char* price;
};

class PlayButtonsBadge : public PlayButtons, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(PlayButtonsBadge, ShowsTheCountOrThePrice) {
    const BadgeCase c = GetParam();
    StartWired();
    sp_->SetHints(c.hints);
    sp_->SetSpecialHints(0);
    buttons_->UpdateHintsNumberAndCosts();
    EXPECT_EQ(buttons_->HintsBadgeShown(), c.badge);
    EXPECT_EQ(buttons_->HintsPriceShown(), !c.badge);
    EXPECT_EQ(buttons_->HintsNumberText(), c.count);
    EXPECT_EQ(buttons_->HintPriceText(), c.price);
    EXPECT_FALSE(buttons_->HintsSuperBadgeShown());
    EXPECT_EQ(buttons_->SuperHintPriceText(), "100");
}

INSTANTIATE_TEST_SUITE_P(Hints, PlayButtonsBadge,
                         ::testing::Values(BadgeCase{3, true, "3", ""}, BadgeCase{0, false, "", "50"}),
                         [](const auto& info) { return "Hints" + std::to_string(info.param.hints); });

TEST_F(PlayButtons, ShuffleIsLockedForTheFirstTwoSecondsAndOnlyInTurn) {
    int shuffles = 0;
    LoadContent();
    CreateScene();
    buttons_->shuffleBones = [&] { ++shuffles; };
    driver_.RunFrames(1);
    EXPECT_FALSE(buttons_->ShuffleInteractable());
    buttons_->Shuffle();
    EXPECT_EQ(shuffles, 0);
    driver_.RunSeconds(2.1);
    ASSERT_TRUE(WaitForTurn());
    buttons_->Shuffle();
    EXPECT_EQ(shuffles, 1);
    sp_->Session().gameState = GameState::CheckingTouchResult;
    buttons_->StartTutorialAnimatingGameButtons();
    buttons_->Shuffle();
    buttons_->HintButtonPressed();
    EXPECT_EQ(shuffles, 1);
    EXPECT_TRUE(buttons_->TutorialBounceRunning());  // a press outside the turn leaves the bounce on
    sp_->Session().gameState = GameState::WaitingTurn;
    buttons_->Shuffle();
    EXPECT_FALSE(buttons_->TutorialBounceRunning());
    EXPECT_FLOAT_EQ(buttons_->ButtonsScale(), 1.0f);
}

TEST_F(PlayButtons, SecondHintPressWaitsForTheFirstHintsCallback) {
    StartWired();
    std::function<void(bool)> pending;
    int opened = 0;
    buttons_->openHint = [&](std::function<void(bool)> done) {
        ++opened;
        pending = std::move(done);
    };
    buttons_->HintButtonPressed();
    buttons_->HintButtonPressed();
    EXPECT_EQ(opened, 1);
    pending(false);  // short of coins: nothing opened
    buttons_->HintButtonPressed();
    EXPECT_EQ(opened, 2);
}

TEST_F(PlayButtons, BackDuringADailyOpensTheStartSceneOnItsDailyPage) {
    LoadContent();
    sp_->Session().playingDailyLevel = true;
    CreateScene();
    buttons_->switchToStartScene = [this] { ++startScenes_; };
    ASSERT_TRUE(WaitForTurn());
    buttons_->BackButtonPressed();
    EXPECT_TRUE(sp_->Session().dailyWasOpened);
    EXPECT_FALSE(sp_->Session().gameplayActive);
    EXPECT_EQ(sp_->Session().gameState, GameState::StartScene);
    EXPECT_EQ(startScenes_, 1);
}

TEST_F(PlayButtons, BackBadgeShowsWithinFiveSecondsOfAReason) {
    StartWired();
    bool reason = false;
    buttons_->backBadgeReason = [&] { return reason; };
    driver_.RunSeconds(5.1);
    EXPECT_FALSE(buttons_->KitchenButtonShown());
    reason = true;
    driver_.RunSeconds(5.1);
    EXPECT_TRUE(buttons_->KitchenButtonShown());
}

// The back key closes what is open over the play screen, one thing a press, and only then leaves
// for the start scene, as the back button does.
TEST_F(PlayButtons, BackKeyClosesWhatIsOpenFirstThenLeaves) {
    StartWired();
    auto* menu = loom::SceneObject::Create("Menu", scene_);
    buttons_->_menu = menu;
    auto* note = loom::SceneObject::Create("FirstExtra", scene_);
    buttons_->_firstTimeExtraPopup = note;
    driver_.RunFrames(1);
    driver_.Back();
    driver_.RunFrames(1);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_TRUE(note->ActiveSelf());
    driver_.Back();
    driver_.RunFrames(1);
    EXPECT_FALSE(note->ActiveSelf());
    EXPECT_EQ(startScenes_, 0);
    driver_.Back();
    driver_.RunFrames(1);
    EXPECT_EQ(startScenes_, 1);
}

// A back press while the next level is being built is not lost: it leaves once the turn begins.
// On the win popup itself it does nothing.
TEST_F(PlayButtons, BackPressedWhileTheNextLevelBuildsLeavesOnceItIsBuilt) {
    StartWired();
    for (const char* word : {"BAT", "ARE", "DEN"}) PlayWord(word);
    ASSERT_TRUE(RunUntil([this] { return win_->Owner().ActiveSelf(); }, 600));
    driver_.Back();
    driver_.RunSeconds(0.5);
    win_->NextButtonPressed();  // taken at once, while the chest bar still fills
    driver_.RunSeconds(1.6);
    ASSERT_EQ(sp_->Session().gameState, GameState::Won);  // the next level's letters are still on their way
    EXPECT_EQ(startScenes_, 0);
    buttons_->BackButtonPressed();
    EXPECT_EQ(startScenes_, 0);
    ASSERT_TRUE(WaitForTurn());
    driver_.RunFrames(2);
    EXPECT_EQ(sp_->CurrentLevel(), 2);
    EXPECT_EQ(startScenes_, 1);
}

// Level 1 played with drags to the win popup, the popup's next button, and level 2 built with the
// popup gone.
TEST_F(PlayButtons, LevelPlayedToTheWinPopupThenTheNextLevel) {
    StartWired();
    for (const char* word : {"BAT", "ARE", "DEN"}) PlayWord(word);
    ASSERT_EQ(sp_->Session().gameState, GameState::Won);
    ASSERT_TRUE(RunUntil([this] { return win_->Owner().ActiveSelf(); }, 600));
    EXPECT_EQ(win_->winPopupState, WinPopupController::State::Regular);
    driver_.RunSeconds(2.5);
    EXPECT_EQ(win_->ChestCountText(), "1 / 15");
    ASSERT_TRUE(win_->NextInteractable());
    win_->NextButtonPressed();
    driver_.RunSeconds(1.6);
    ASSERT_TRUE(WaitForTurn());
    driver_.RunFrames(2);
    EXPECT_FALSE(win_->Owner().ActiveSelf());
    EXPECT_EQ(buttons_->LevelCaption(), Localization::GetTranslation("UI/LVL") + " 2");
    EXPECT_EQ(sp_->CurrentLevel(), 2);
}

// The daily puzzle played to its reward: the popup pays day 1's 10 coins and leaves for the start scene.
TEST_F(PlayButtons, DailyPlayedToItsReward) {
    LoadContent();
    sp_->Session().playingDailyLevel = true;
    CreateScene();
    buttons_->_mainGameManager = mgm_;
    buttons_->_winPopupController = win_;
    buttons_->switchToStartScene = [this] { ++startScenes_; };
    ASSERT_TRUE(WaitForTurn());
    const std::vector<std::string> words = mgm_->Level().wordsOnLevel;
    for (const auto& word : words) PlayWord(word);
    ASSERT_TRUE(RunUntil([this] { return win_->Owner().ActiveSelf(); }, 600));
    EXPECT_EQ(win_->winPopupState, WinPopupController::State::Daily);
    const int coins = sp_->AllCoins();
    win_->OkButtonPressed();
    EXPECT_EQ(sp_->AllCoins(), coins + 10);
    driver_.RunSeconds(PopupRewardHooks::kMaxCoinsFlightTime + 1.6);
    EXPECT_EQ(startScenes_, 1);
    EXPECT_EQ(sp_->Session().gameState, GameState::StartScene);
}

}  // namespace
