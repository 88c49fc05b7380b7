#include "tests/screens/e2e/ScreenAudit.h"

namespace {

using namespace e2e;

// Every visible, enabled button of the play scene and of what its buttons open, pressed in turn as
// soon as it can be pressed (right after the scene, a popup or a level has come up): each press is
// taken once and answers on screen.
class Presses : public ScreenWalk {
protected:
    // A player past the tutorial at level 5 with coins for every hint.
    void BootPastTheTutorial() {
        ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
        ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
        Sp()->SetTutorialFinished(true);
        Sp()->SetCurrentLevel(5);
        Sp()->SetAllCoins(5000);
    }
};

TEST_F(Presses, EveryButtonOfThePlaySceneAndWhatItOpensAnswers) {
    if (!FirstBootOfTheProcess()) GTEST_SKIP() << "run on its own: the service layer starts once a process";
    ASSERT_NO_FATAL_FAILURE(BootPastTheTutorial());
    ToPlay();
    ASSERT_FALSE(playBase_.empty());
    Walk([&] { ToPlay(); }, playBase_);
    ToStart();
    ASSERT_FALSE(startBase_.empty());
    Walk([&] { ToStart(); }, startBase_);
}

// The win popup's buttons as soon as each shows (its share first, then NEXT), and the play scene's hint
// as soon as the next level is built.
TEST_F(Presses, WinPopupButtonsAndTheNextLevelTakeTheirFirstPress) {
    if (!FirstBootOfTheProcess()) GTEST_SKIP() << "run on its own: the service layer starts once a process";
    ASSERT_NO_FATAL_FAILURE(BootPastTheTutorial());
    ToPlay();
    SolveLevel();
    WinPopupController* win = Win();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(RunUntil([&] { return win->Owner().ActiveSelf(); }, 10 * 30));
    std::vector<Pressable> now;
    const auto shown = [&](const char* tail) { return RunUntil([&] { return EndingWith(now = PressablesNow(), tail); }, 10 * 30); };
    const auto named = [&](const char* tail) { return EndingWith(now, tail); };
    ASSERT_TRUE(shown("/Share")) << "the win popup's share";
    ExpectAnswered(Press(*named("/Share"), 0.5), "the win popup's share");
    ASSERT_TRUE(win->Owner().ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return win->NextShown(); }, 10 * 30));
    const Pressable* next = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        now = PressablesNow();
        next = nullptr;
        for (const Pressable& p : now)
            if (auto* big = p.button->Owner().GetComponentInParent<BigButtonAnimationController>(true);
                big && big->_buttonText && big->_buttonText->GetText() == "NEXT")
                next = &p;
        return next != nullptr;
    }, 10 * 30));
    const int level = Sp()->CurrentLevel();
    const Answer a = Press(*next, 0.0);
    EXPECT_EQ(a.clicks, 1) << "NEXT as soon as it shows";
    ASSERT_TRUE(RunUntil([&] { return !win->Owner().ActiveSelf() && Sp()->Session().gameState == GameState::WaitingTurn; }, 10 * 30));
    EXPECT_EQ(Sp()->CurrentLevel(), level);  // counted on the win already
    ASSERT_TRUE(shown("/Hint"));
    const int coins = Sp()->AllCoins(), hints = Sp()->Hints();
    ExpectAnswered(Press(*named("/Hint"), 1.0), "the hint as soon as the next level is built");
    EXPECT_TRUE(Sp()->AllCoins() < coins || Sp()->Hints() < hints);
}

// A button of the play scene pressed as soon as the popup over it has been closed, for each way out of
// a popup.
TEST_F(Presses, AButtonRightAfterAPopupClosesTakesItsPress) {
    if (!FirstBootOfTheProcess()) GTEST_SKIP() << "run on its own: the service layer starts once a process";
    ASSERT_NO_FATAL_FAILURE(BootPastTheTutorial());
    struct Case {
        const char* opener;  // the ends of the buttons' paths
        const char* closer;  // empty: the back key
        const char* next;
    };
    const Case cases[] = {
        {"/TopBar/Menu", "/SideMenu/Background/Back", "/GameButtons/Hint"},
        {"/TopBar/Menu", "", "/GameButtons/Shuffle"},
        {"/GameButtons/ExtraWords", "/TopBar/Close", "/GameButtons/Shuffle"},
        {"/GameButtons/ExtraWords", "", "/GameButtons/Hint"},
        {"/GameButtons/SuperHint", "", "/GameButtons/Shuffle"},
    };
    const auto find = [](const std::vector<Pressable>& list, const char* tail) { return EndingWith(list, tail); };
    for (const Case& c : cases) {
        const std::string what = std::string(c.opener) + " closed by " + (*c.closer ? c.closer : "the back key") + ", then " + c.next;
        ToPlay();
        std::vector<Pressable> now;
        ASSERT_TRUE(RunUntil([&] { return find(now = PressablesNow(), c.opener); }, 90)) << what;
        Tap(find(now, c.opener)->at);
        Seconds(1.0);
        if (*c.closer) {
            ASSERT_TRUE(RunUntil([&] { return find(now = PressablesNow(), c.closer); }, 90)) << what;
            Tap(find(now, c.closer)->at);
        } else {
            driver_.GetEngine().GetInput().QueueBack();
            driver_.RunFrames(1);
        }
        ASSERT_TRUE(RunUntil([&] { return find(now = PressablesNow(), c.next); }, 90)) << what;
        // A press that came while the scene was still starting may be done once it has: 2.5 s.
        ExpectAnswered(Press(*find(now, c.next), 1.0), what);
    }
}

}  // namespace
