#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/Random.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/content/TvConstants.h"
#include "game/content/WordText.h"
#include "game/play/MainGameManager.h"
#include "game/services/GameServiceSettings.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/BoneController.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/boot/SceneSwitcherController.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/ColorManager.h"
#include "game/views/TutorialLightController.h"
#include "game/kitchen/KitchenManager.h"
#include "game/services/TimeManager.h"
#include "screens/kitchen/KitchenViewController.h"
#include "screens/colors/MainSceneColorSchemeChanger.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/play/MainSceneButtonManager.h"
#include "screens/popups/ExtraPopupController.h"
#include "screens/popups/FoundComponentController.h"
#include "screens/popups/WinPopupController.h"
#include "screens/scenes/GameScenes.h"
#include "screens/start/StartPage.h"
#include "screens/start/StartSceneButtonManager.h"
#include "tests/screens/e2e/PlayThroughFixture.h"
#include "tests/support/TestPictures.h"
#include "engine/runtime/Engine.h"

namespace {

using GameState = TvConstants::GameState;

using e2e::Near;

// The game from its boot scene with the packaged content, headless and drawn into a surface, driven
// by injected pointer input only: into play, level 1 to its win popup with a full chest, the claim,
// the next level; back to the start scene and a daily puzzle to its reward. A picture of each stage
// is saved as PNG and checked at a few pixels.
class PlayThrough : public e2e::PlayThroughFixture {};

TEST_F(PlayThrough, StartToLevelOneWinChestNextLevelThenADailyToItsReward) {
    if (!FirstBootOfTheProcess()) GTEST_SKIP() << "run on its own: the service layer starts once a process";
    const auto palette = ColorManager::Palette();
    ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30))
        << loom::SceneManager::ActiveScene().Name() << " words " << Sp()->Session().startWordsLoaded << " crosswords "
        << Sp()->Session().startCrosswordsLoaded << " levels " << Sp()->Session().startLevelsLoaded << " services " << Sp()->Session().startOvServicesLoaded;
    Save("1-start");
    Sp()->SetGamesToChest(14);  // this win fills the chest

    PressPlay();
    ASSERT_TRUE(RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 10 * 30))
        << loom::SceneManager::ActiveScene().Name() << " state " << static_cast<int>(Sp()->Session().gameState);
    EXPECT_EQ(Sp()->CurrentLevel(), 1);
    auto* buttons = loom::SceneObject::FindComponent<MainSceneButtonManager>();
    ASSERT_NE(buttons, nullptr);
    Seconds(1.5);  // the top bar's back button slides in
    EXPECT_EQ(buttons->LevelCaption().empty(), false);
    Save("2-level1");
    auto* shuffle = loom::SceneObject::Find("Shuffle", true);
    ASSERT_NE(shuffle, nullptr);
    EXPECT_TRUE(Near(Pixel(OfUi(shuffle) + loom::Vec2{0, 30}), palette.darkColor));
    EXPECT_TRUE(Near(Pixel({4, kHeight * 0.62f}), palette.lightColor));  // the page beside the grid

    // Level 1 to the win popup: the chest fills, appears and is claimed once its offer has run out.
    SolveLevel();
    WinPopupController* win = Win();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(RunUntil([&] { return win->Owner().ActiveSelf(); }, 10 * 30));
    EXPECT_EQ(win->winPopupState, WinPopupController::State::Regular);
    EXPECT_EQ(win->ChestCountText(), "15 / 15");
    ASSERT_TRUE(RunUntil([&] { return win->ClaimShown() && !win->X2BarShown(); }, 10 * 30));
    Seconds(0.6);  // the claim button's opening
    Save("3-win-chest");
    auto* claim = loom::SceneObject::Find("ChestNode", true);
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(Near(Pixel({4, 4}), palette.lightColor));  // the popup's cover
    const int coinsBefore = Sp()->AllCoins();
    BigButtonAnimationController* claimButton = nullptr;
    for (auto* b : loom::SceneObject::FindComponents<BigButtonAnimationController>())
        if (b->Owner().ActiveInHierarchy() && b->_buttonText && b->_buttonText->GetText() == win->ClaimText()) claimButton = b;
    ASSERT_NE(claimButton, nullptr);
    EXPECT_TRUE(Near(Pixel(OfUi(&claimButton->Owner()) + loom::Vec2{-100, 0}), palette.darkColor));
    Tap(OfUi(&claimButton->Owner()));
    EXPECT_EQ(Sp()->AllCoins(), coinsBefore + StatePersister::GameChestAmmount());
    EXPECT_EQ(Sp()->GamesToChest(), 0);

    // The next level is built, then the popup goes.
    ASSERT_TRUE(RunUntil([&] { return !win->Owner().ActiveSelf() && Sp()->Session().gameState == GameState::WaitingTurn; }, 10 * 30));
    EXPECT_EQ(Sp()->CurrentLevel(), 2);
    Seconds(1.5);
    // The hint button opens a letter for a free hint or its price.
    const int hints = Sp()->Hints(), coins = Sp()->AllCoins();
    Tap(OfUi(loom::SceneObject::Find("Hint", true)));
    Seconds(1.5);
    if (hints > 0) EXPECT_EQ(Sp()->Hints(), hints - 1);
    else EXPECT_EQ(Sp()->AllCoins(), coins - StatePersister::HintPrice());
    EXPECT_FALSE(buttons->AnimatingHint());
    Save("4-level2-light");
    // The menu button slides the side menu in; the play screen's win would close it.
    TopMenuBarController* topBar = TopMenuBarController::Instance();
    ASSERT_NE(topBar, nullptr);
    Tap(OfUi(&topBar->_menuButton->Owner()));
    Seconds(0.8);
    ASSERT_NE(buttons->_menu.Get(), nullptr);
    EXPECT_TRUE(buttons->_menu->ActiveSelf());
    Save("4-menu");
    buttons->HideMenuIfOpen();
    Seconds(1.0);
    EXPECT_FALSE(buttons->_menu->ActiveSelf());

    // The extra-words box of 30 coins: opened through the top bar's popup state, collected, closed.
    Sp()->SetExtraboxCoins(30);
    Tap(OfUi(loom::SceneObject::Find("ExtraWords", true)));
    auto* extra = loom::SceneObject::FindComponent<ExtraPopupController>(true);
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->Owner().ActiveSelf());
    EXPECT_EQ(topBar->CurrentState(), MainButtonController::State::ExtraWordsPopup);
    Seconds(2.2);
    Save("4-extra-words");
    EXPECT_TRUE(topBar->CloseOnScreen());  // the bar's close button stands over the popup
    EXPECT_TRUE(Near(Pixel(OfUi(&topBar->_closeButton->Owner()) + loom::Vec2{0, 22}), palette.darkColor));
    EXPECT_EQ(extra->KolvoText(), "30");
    EXPECT_TRUE(extra->CollectEnabled());
    const int coinsBeforeBox = Sp()->AllCoins();
    BigButtonAnimationController* collect = nullptr;
    for (auto* b : loom::SceneObject::FindComponents<BigButtonAnimationController>())
        if (b->Owner().ActiveInHierarchy() && b->_buttonText && b->_buttonText->GetText() == "COLLECT") collect = b;
    ASSERT_NE(collect, nullptr);
    Tap(OfUi(&collect->Owner()));
    EXPECT_EQ(Sp()->AllCoins(), coinsBeforeBox + 30);
    EXPECT_EQ(Sp()->ExtraboxCoins(), 0);
    Seconds(2.0);
    EXPECT_FALSE(extra->Owner().ActiveSelf());
    EXPECT_EQ(topBar->CurrentState(), MainButtonController::State::Main);

    // The dark look over the same level.
    Sp()->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    driver_.RunFrames(2);
    Save("5-level2-dark");
    EXPECT_TRUE(Near(Pixel({4, kHeight * 0.62f}), MainSceneColorSchemeChanger::kDarkBackground));
    EXPECT_TRUE(Near(Pixel(OfUi(shuffle) + loom::Vec2{0, 30}), palette.lightColor));
    Sp()->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Light);

    // Back to the start scene, then the daily puzzle.
    TopMenuBarController* bar = TopMenuBarController::Instance();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->BackOnScreen());
    Tap(OfUi(&bar->_backButton->Owner()));
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
    Sp()->Session().playingDailyLevel = true;
    PressPlay();
    ASSERT_TRUE(RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 10 * 30));
    EXPECT_FALSE(Game()->Level().crossword);
    Seconds(1.0);
    Save("6-daily");
    SolveLevel();
    win = Win();
    ASSERT_TRUE(RunUntil([&] { return win->Owner().ActiveSelf() && win->DailyOkShown(); }, 10 * 30));
    EXPECT_EQ(win->winPopupState, WinPopupController::State::Daily);
    Seconds(0.6);
    Save("7-daily-reward");
    const int reward = Sp()->GetDailyReward(Sp()->CurrentDailyPuzzleDayNumber());
    EXPECT_EQ(win->DailyCoinsParam(), reward);
    const int coinsBeforeDaily = Sp()->AllCoins();
    BigButtonAnimationController* ok = nullptr;
    for (auto* b : loom::SceneObject::FindComponents<BigButtonAnimationController>())
        if (b->Owner().ActiveInHierarchy() && b->Owner().Parent() && b->_buttonText && b->_buttonText->GetText() == "OK") ok = b;
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(Near(Pixel(OfUi(&ok->Owner()) + loom::Vec2{-100, 0}), palette.darkColor));
    Tap(OfUi(&ok->Owner()));
    EXPECT_EQ(Sp()->AllCoins(), coinsBeforeDaily + reward);
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
    Save("8-back-to-start");
    for (const auto& line : log_.Lines())
        if (line.text.find("GUIDMapper") == std::string::npos) {
            EXPECT_NE(line.level, loom::LogLevel::Error) << line.text;
        }
}

// A new player at the last word of the first kitchen: level 14 played for real finds it, the play
// scene starts the kitchen tutorial, and every step is taken by pressing what the light shows: the
// back button, the Kitchen tab, Cook, the Home tab, Play. Afterwards every tab answers, and the dish
// cooked in the tutorial is claimed once its time has passed.
TEST_F(PlayThrough, NewPlayerFindsTheFirstKitchenAndFollowsItsTutorialToTheEnd) {
    if (!FirstBootOfTheProcess()) GTEST_SKIP() << "run on its own: the service layer starts once a process";
    ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
    auto now = std::chrono::system_clock::now();
    loom::Engine::Current().SetWallClock([&now] { return now; });
    // The player's progress up to level 14: the first tutorial done, two of the kitchen's three
    // words found on their levels.
    KitchenManager* km = Toolbox::Instance()->kitchenManager.Get();
    ASSERT_NE(km, nullptr);
    for (const char* word : {"BREAD", "MILK"}) {
        KitchenManager::Picture picture = KitchenManager::kNoPicture;
        EXPECT_FALSE(km->OpenComponentByKeyword(word, picture)) << word;
    }
    Sp()->SetCurrentLevel(14);
    Sp()->SetTutorialFinished(true);
    Sp()->SetGDPRShowed(true);

    PressPlay();
    ASSERT_TRUE(RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 10 * 30));
    Seconds(1.5);
    SolveLevel();  // up to the kitchen's last word, which starts the kitchen tutorial
    ASSERT_TRUE(RunUntil([&] { return Sp()->Session().gameState == GameState::TutorialKitchen; }, 10 * 30));
    EXPECT_TRUE(km->IsKitchenOpened("kitchen_breakfast"));
    TopMenuBarController* bar = TopMenuBarController::Instance();
    ASSERT_TRUE(RunUntil([&] { return bar->BackOnScreen(); }, 60));
    EXPECT_TRUE(LightAt(&bar->_backButton->Owner(), false));
    Save("k1-tutorial-back");
    Tap(OfUi(&bar->_backButton->Owner()));

    // The start scene lights the Kitchen tab; nothing else answers.
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene") && Sp()->Session().kitchenTutorialState == TvConstants::KitchenTutorialState::ShowingKitchenButton; }, 10 * 30));
    auto* manager = loom::SceneObject::FindComponent<StartSceneButtonManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(LightAt(Tab("Kitchen"), false));
    Tap(OfUi(Tab("Daily")));
    Seconds(0.5);
    EXPECT_NE(manager->CurrentViewState(), TvConstants::StartSceneViewState::Daily);
    Tap(OfUi(Tab("Kitchen")));
    Seconds(1.0);
    EXPECT_EQ(manager->CurrentViewState(), TvConstants::StartSceneViewState::Kitchen);
    auto* page = loom::SceneObject::FindComponent<KitchenViewController>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CurrentKitchenIndex(), 0);
    MainButtonController* main = MainButtonController::InstanceIfExist();
    ASSERT_TRUE(main && main->MainButtonOnScreen());
    EXPECT_EQ(Sp()->Session().kitchenTutorialState, TvConstants::KitchenTutorialState::ShowingKitchenCookButton);
    EXPECT_EQ(main->ButtonState(), MainButtonController::State::Cook);
    EXPECT_TRUE(LightAt(&main->Owner(), true));
    Save("k2-tutorial-cook");
    Tap(OfUi(&main->Owner()));
    Seconds(0.8);
    EXPECT_EQ(Sp()->CookButtonPressedNumber(), 1);
    EXPECT_TRUE(Sp()->KitchenTutorialShowed());
    EXPECT_EQ(main->ButtonState(), MainButtonController::State::Cooking);
    EXPECT_EQ(Sp()->Session().kitchenTutorialState, TvConstants::KitchenTutorialState::ShowingHomeButton);
    EXPECT_TRUE(LightAt(Tab("Home"), false));
    Save("k3-tutorial-cooking");
    Tap(OfUi(Tab("Home")));
    Seconds(1.5);
    EXPECT_EQ(manager->CurrentViewState(), TvConstants::StartSceneViewState::Home);
    EXPECT_EQ(Sp()->Session().kitchenTutorialState, TvConstants::KitchenTutorialState::ShowingPlayButton);
    EXPECT_TRUE(LightAt(&main->Owner(), true));
    PressPlay();
    EXPECT_EQ(Sp()->Session().kitchenTutorialState, TvConstants::KitchenTutorialState::NoTutorial);

    // Level 14 again, played past; then back: every tab answers now.
    ASSERT_TRUE(RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 10 * 30));
    Seconds(1.5);
    SolveLevel();
    EXPECT_EQ(Sp()->CurrentLevel(), 15);
    WinPopupController* win = Win();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(RunUntil([&] { return win->Owner().ActiveSelf() && win->NextShown(); }, 10 * 30));
    // The win popup's button leads on to level 15.
    BigButtonAnimationController* next = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (auto* b : loom::SceneObject::FindComponents<BigButtonAnimationController>())
            if (b->Owner().ActiveInHierarchy() && b->_buttonText && b->_buttonText->GetText() == "NEXT") next = b;
        return next != nullptr;
    }, 10 * 30));
    for (int i = 0; i < 12 && win->NextShown(); ++i) {  // pressed until it takes the press (once it has opened)
        Seconds(0.5);
        Tap(OfUi(&next->Owner()));
    }
    ASSERT_TRUE(RunUntil([&] { return !win->Owner().ActiveSelf() && Sp()->Session().gameState == GameState::WaitingTurn; }, 10 * 30))
        << "win " << win->Owner().ActiveSelf() << " next " << win->NextShown() << " level " << Sp()->CurrentLevel() << " state " << static_cast<int>(Sp()->Session().gameState) << " scene " << loom::SceneManager::ActiveScene().Name();
    Seconds(1.5);
    bar = TopMenuBarController::Instance();
    Tap(OfUi(&bar->_backButton->Owner()));
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
    manager = loom::SceneObject::FindComponent<StartSceneButtonManager>();
    ASSERT_TRUE(RunUntil([&] { return manager->StartRoutineFinished(); }, 10 * 30));
    for (const char* name : {"Daily", "Missions", "Home"}) {
        Tap(OfUi(Tab(name)));
        Seconds(1.0);
        EXPECT_EQ(manager->PageAt(manager->CurrentViewState())->Name(), std::string(name));
    }

    // The dish is ready 300 s after Cook: the tab's badge calls, Claim pays 20 coins once.
    now += std::chrono::seconds(301);
    Tap(OfUi(Tab("Home")));
    Seconds(0.5);
    EXPECT_TRUE(manager->_kitchenKlichnik->ActiveSelf());
    Tap(OfUi(Tab("Kitchen")));
    Seconds(1.5);
    main = MainButtonController::InstanceIfExist();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ButtonState(), MainButtonController::State::Claim);
    Save("k4-claim");
    const int coins = Sp()->AllCoins();
    Tap(OfUi(&main->Owner()));
    Seconds(1.5);
    EXPECT_EQ(Sp()->AllCoins(), coins + 20);
    EXPECT_EQ(Sp()->BurgersCooked(), 1);
    EXPECT_EQ(main->ButtonState(), MainButtonController::State::Cooking);  // the next dish is on
    for (const auto& line : log_.Lines())
        if (line.text.find("GUIDMapper") == std::string::npos) {
            EXPECT_NE(line.level, loom::LogLevel::Error) << line.text;
        }
}

}  // namespace
