#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/render/TextBlock.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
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

}  // namespace e2e
