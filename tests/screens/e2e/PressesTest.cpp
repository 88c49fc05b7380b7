#include <functional>
#include <map>

#include "screens/start/StartSceneButtonManager.h"
#include "tests/screens/e2e/ScreenAudit.h"

namespace {

using namespace e2e;

// Every visible, enabled button of the play scene and of what its buttons open, pressed in turn as
// soon as it can be pressed (right after the scene, a popup or a level has come up): each press is
// taken once and answers on screen.
class Presses : public PlayThroughFixture {
protected:
    struct Answer {
        int clicks = 0;
        double changed = 0;      // share of the frame's pixels
        double pressedLook = 0;  // share of the button's pixels that changed while it was held
        bool opened = false;     // buttons that could not be pressed before can be now
        bool changedButtons = false;  // the buttons that can be pressed are others
        bool newText = false;    // a text drawn for the first time
    };

    Answer Press(const Pressable& p, double settle) {
        Answer answer;
        loom::Handle<loom::Button> button(p.button);
        const auto token = p.button->OnClick().Add([&answer] { ++answer.clicks; });
        const std::set<std::string> before = NamesOf(PressablesNow());
        const std::size_t textsBefore = texts_.Count();
        loom::SurfacePtr first = sdl_->Device().Capture();
        driver_.PointerDown(p.at);
        driver_.RunFrames(2);
        loom::SurfacePtr held = sdl_->Device().Capture();
        driver_.PointerUp(p.at);
        driver_.RunFrames(1);
        Seconds(settle);
        loom::SurfacePtr last = sdl_->Device().Capture();
        if (loom::Button* b = button.Get()) b->OnClick().Remove(token);
        answer.changed = ChangedShare(first.get(), last.get());
        answer.pressedLook = ChangedShare(first.get(), held.get(), p.box);
        const std::set<std::string> after = NamesOf(PressablesNow());
        for (const std::string& name : after)
            if (!before.count(name)) answer.opened = true;
        answer.changedButtons = after != before;
        answer.newText = texts_.Count() > textsBefore;
        return answer;
    }
    static const Pressable* Named(const std::vector<Pressable>& list, const std::string& name) {
        for (const Pressable& p : list)
            if (p.name == name) return &p;
        return nullptr;
    }
    // Frames until a button of that name can be pressed.
    bool WaitPressable(const std::string& name, std::vector<Pressable>& now, int frames = 90) {
        return RunUntil([&] {
            now = PressablesNow();
            return Named(now, name) != nullptr;
        }, frames);
    }
    void ExpectAnswered(const Answer& a, const std::string& what) {
        EXPECT_EQ(a.clicks, 1) << what << ": the press was not taken once";
        EXPECT_TRUE(a.changed > 0.002 || a.changedButtons || a.newText || a.pressedLook > 0.01)
            << what << ": nothing on screen answered (" << a.changed * 100 << " % of the frame changed)";
    }

    // The play scene in its turn with nothing open over it: back presses close what is open, and the
    // start scene's play control leads back in.
    void ToPlay() {
        for (int i = 0; i < 10; ++i) {
            if (SceneShown("StartScene")) {
                PressPlay();
                RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 10 * 30);
            }
            if (SceneShown("MainScene") && Game() && InTurn()) {
                const std::set<std::string> now = NamesOf(PressablesNow());
                bool base = !playBase_.empty();
                for (const std::string& n : playBase_) base = base && now.count(n);
                for (const std::string& n : now) base = base && playBase_.count(n);
                if (base) return;
                if (playBase_.empty()) {
                    Seconds(2.0);
                    playBase_ = NamesOf(PressablesNow());
                    return;
                }
            }
            driver_.GetEngine().GetInput().QueueBack();
            Seconds(1.0);
        }
        ADD_FAILURE() << "the play scene did not come back";
    }

    // The start scene's Home page with nothing open over it.
    void ToStart() {
        for (int i = 0; i < 12; ++i) {
            if (SceneShown("StartScene")) {
                auto* manager = loom::SceneObject::FindComponent<StartSceneButtonManager>();
                RunUntil([&] { return manager && manager->StartRoutineFinished(); }, 10 * 30);
                const std::vector<Pressable> list = PressablesNow();
                const std::set<std::string> now = NamesOf(list);
                if (!startBase_.empty() && now == startBase_) return;
                if (startBase_.empty() && manager->CurrentViewState() == TvConstants::StartSceneViewState::Home) {
                    Seconds(2.0);
                    startBase_ = NamesOf(PressablesNow());
                    return;
                }
                const Pressable* close = nullptr;
                for (const Pressable& p : list) {
                    const std::string tail = p.name.substr(p.name.rfind('/') + 1);
                    if (tail == "Close" || tail == "CloseButton" || tail == "Back" || tail == "X" || tail == "Home") close = &p;
                }
                if (close) Tap(close->at);
                else driver_.GetEngine().GetInput().QueueBack();
            } else if (SceneShown("MainScene")) {
                driver_.GetEngine().GetInput().QueueBack();
            }
            Seconds(1.0);
        }
        ADD_FAILURE() << "the start scene's home page did not come back";
    }

    // Presses every button of the base state `to` leads to, and every button that what it opens shows.
    void Walk(const std::function<void()>& to, const std::set<std::string>& base) {
        for (const std::string& name : base) {
            to();
            std::vector<Pressable> now;
            ASSERT_TRUE(WaitPressable(name, now)) << name;
            const Answer a = Press(*Named(now, name), 1.0);
            ExpectAnswered(a, name);
            if (!a.opened) continue;
            std::set<std::string> inner;
            for (const std::string& n : NamesOf(PressablesNow()))
                if (!base.count(n)) inner.insert(n);
            for (const std::string& q : inner) {
                to();
                ASSERT_TRUE(WaitPressable(name, now)) << name;
                Tap(Named(now, name)->at);
                if (!WaitPressable(q, now)) {
                    ADD_FAILURE() << q << " after " << name << " never came up again";
                    continue;
                }
                ExpectAnswered(Press(*Named(now, q), 1.0), name + " > " + q);
            }
        }
    }

    DrawnTexts texts_;
    std::set<std::string> playBase_, startBase_;
};

TEST_F(Presses, EveryButtonOfThePlaySceneAndWhatItOpensAnswers) {
    if (!FirstBootOfTheProcess()) GTEST_SKIP() << "run on its own: the service layer starts once a process";
    ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
    Sp()->SetTutorialFinished(true);
    Sp()->SetCurrentLevel(5);
    Sp()->SetAllCoins(5000);
    ToPlay();
    ASSERT_FALSE(playBase_.empty());
    Walk([&] { ToPlay(); }, playBase_);
    ToStart();
    ASSERT_FALSE(startBase_.empty());
    Walk([&] { ToStart(); }, startBase_);
}

}  // namespace
