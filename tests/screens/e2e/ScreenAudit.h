#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextBlock.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "screens/start/StartSceneButtonManager.h"
#include "tests/screens/e2e/PlayThroughFixture.h"

namespace e2e {

// Every text the renderer draws while it is alive, in the order first drawn.
class DrawnTexts {
public:
    DrawnTexts() {
        loom::TextBlock::SetDrawnTextObserverForTesting([this](const std::string& text) {
            if (seen_.insert(text).second) order_.push_back(text);
        });
    }
    ~DrawnTexts() { loom::TextBlock::SetDrawnTextObserverForTesting({}); }
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;

    const std::vector<std::string>& All() const { return order_; }
    bool Seen(const std::string& text) const { return seen_.count(text) > 0; }
    std::size_t Count() const { return order_.size(); }

private:
    std::set<std::string> seen_;
    std::vector<std::string> order_;
};

// A button a player can press now: active, interactable, at least partly on screen, and the topmost
// target under its centre (nothing covers it).
struct Pressable {
    std::string name;  // its path of object names from the top
    loom::Button* button = nullptr;
    loom::Vec2 at;     // the press point, from the top left
    loom::Rect box;    // its bounds, from the top left
};

inline std::string PathOf(const loom::SceneObject* o) {
    std::string path = o->Name();
    for (const loom::SceneObject* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

inline std::vector<Pressable> PressablesNow() {
    std::vector<Pressable> found;
    const float w = static_cast<float>(loom::Screen::Width()), h = static_cast<float>(loom::Screen::Height());
    for (loom::Button* b : loom::SceneObject::FindComponents<loom::Button>()) {
        if (!b->IsActiveAndEnabled() || !b->IsInteractable()) continue;
        auto* rt = b->Owner().TransformAs<loom::RectTransform>();
        if (!rt) continue;
        const loom::Rect r = rt->WorldBounds();
        if (r.width < 2 || r.height < 2) continue;
        const loom::Vec2 c = r.Center();
        if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h) continue;
        loom::SceneObject* top = loom::EventSystem::Current().RaycastTop(c);
        if (!top || loom::FindHandler<loom::Button>(top) != b) continue;
        found.push_back({PathOf(&b->Owner()), b, loom::Screen::ToTopLeft(c),
                         {r.x, static_cast<float>(h) - r.y - r.height, r.width, r.height}});
    }
    return found;
}

// The first of the list whose path ends with `tail` ("/GameButtons/Hint"), or null.
inline const Pressable* EndingWith(const std::vector<Pressable>& list, std::string_view tail) {
    for (const Pressable& p : list)
        if (p.name.ends_with(tail)) return &p;
    return nullptr;
}

inline std::set<std::string> NamesOf(const std::vector<Pressable>& list) {
    std::set<std::string> names;
    for (const Pressable& p : list) names.insert(p.name);
    return names;
}

// The share of pixels that differ between two captured frames of one size, in a box of the frame
// (pixels from the top left; the whole frame when empty).
inline double ChangedShare(SDL_Surface* a, SDL_Surface* b, loom::Rect box = {}) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return 1;
    if (box.width <= 0 || box.height <= 0) box = {0, 0, static_cast<float>(a->w), static_cast<float>(a->h)};
    const int x0 = std::max(0, static_cast<int>(box.x)), x1 = std::min(a->w, static_cast<int>(box.x + box.width));
    const int y0 = std::max(0, static_cast<int>(box.y)), y1 = std::min(a->h, static_cast<int>(box.y + box.height));
    if (x1 <= x0 || y1 <= y0) return 0;
    const int bpp = a->format->BytesPerPixel;
    long changed = 0;
    for (int y = y0; y < y1; ++y) {
        const auto* ra = static_cast<const unsigned char*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const unsigned char*>(b->pixels) + y * b->pitch;
        for (int x = x0; x < x1; ++x)
            if (std::memcmp(ra + x * bpp, rb + x * bpp, bpp) != 0) ++changed;
    }
    return static_cast<double>(changed) / (static_cast<double>(x1 - x0) * (y1 - y0));
}

// Walks the game's screens from a base state: presses every button there, and every button of what
// each opens, each as soon as it can be pressed, back presses and close buttons leading back between.
class ScreenWalk : public PlayThroughFixture {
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
    // A press answers when it was taken once and something showed it: the frame changed, other buttons
    // came up, a new text was drawn, or the button looked pressed while held.
    void ExpectAnswered(const Answer& a, const std::string& what) {
        EXPECT_EQ(a.clicks, 1) << what << ": the press was not taken once";
        EXPECT_TRUE(a.changed > 0.002 || a.changedButtons || a.newText || a.pressedLook > 0.01)
            << what << ": nothing on screen answered (" << a.changed * 100 << " % of the frame changed)";
    }

    // Frames until no scene change is under way (its cover gone).
    void WaitForScene() {
        RunUntil([&] {
            const SceneSwitcherController* s = Switcher();
            return s && !s->IsSwitching() && !s->MainImage()->Owner().ActiveSelf();
        }, 15 * 30);
    }
    // The play scene in its turn with nothing open over it: back presses close what is open, and the
    // start scene's play control leads back in.
    void ToPlay() {
        for (int i = 0; i < 10; ++i) {
            WaitForScene();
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
        std::string shown;
        for (const std::string& n : NamesOf(PressablesNow())) shown += "\n  " + n;
        ADD_FAILURE() << "the play scene did not come back (scene " << loom::SceneManager::ActiveScene().Name() << ", state "
                      << static_cast<int>(Sp()->Session().gameState) << "); buttons:" << shown;
    }

    // The start scene's Home page with nothing open over it.
    void ToStart() {
        for (int i = 0; i < 12; ++i) {
            WaitForScene();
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
        std::string shown;
        for (const std::string& n : NamesOf(PressablesNow())) shown += "\n  " + n;
        ADD_FAILURE() << "the start scene's home page did not come back; buttons:" << shown;
    }

    // Presses every button of the base state `to` leads to, and every button that what it opens shows.
    // `skip` names buttons left alone (by a part of their path).
    void Walk(const std::function<void()>& to, const std::set<std::string>& base, bool expectAnswers = true,
              const std::string& skip = "") {
        for (const std::string& name : base) {
            if (!skip.empty() && name.find(skip) != std::string::npos) continue;
            to();
            std::vector<Pressable> now;
            ASSERT_TRUE(WaitPressable(name, now)) << name;
            const Answer a = Press(*Named(now, name), 1.0);
            if (expectAnswers) ExpectAnswered(a, name);
            if (!a.opened) continue;
            std::set<std::string> inner;
            for (const std::string& n : NamesOf(PressablesNow()))
                if (!base.count(n)) inner.insert(n);
            for (const std::string& q : inner) {
                if (!skip.empty() && q.find(skip) != std::string::npos) continue;
                to();
                ASSERT_TRUE(WaitPressable(name, now)) << name;
                Tap(Named(now, name)->at);
                if (!WaitPressable(q, now)) {
                    ADD_FAILURE() << q << " after " << name << " never came up again";
                    continue;
                }
                const Answer answer = Press(*Named(now, q), 1.0);
                if (expectAnswers) ExpectAnswered(answer, name + " > " + q);
            }
        }
    }

    DrawnTexts texts_;
    std::set<std::string> playBase_, startBase_;
};

}  // namespace e2e
