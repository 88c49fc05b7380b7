#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace loom {
class CanvasGroup;
class RectTransform;
class SceneObject;
}  // namespace loom
class LocalObjectsColorSchemeChanger;
class UIButton;

// The pieces the play scene's region builders draw with: labels and shapes that take no presses,
// the round game buttons with their count badges and price pills, pill buttons, bars, the chest and
// the coin, and the full-screen popup layer. Colours are the current look's; whatever a look change
// must recolour is registered with the changer given.
namespace PlayWidgets {

constexpr float kGameButton = 150;

loom::RectTransform* RT(loom::SceneObject* o);
void Place(loom::SceneObject* o, loom::Vec2 anchor, loom::Vec2 at);

// Runs `action` on the component when the button is clicked, while the component lives.
template <class C, class F>
void OnClick(loom::Button* button, C* target, F action) {
    button->OnClick().Add([h = loom::Handle<C>(target), action] {
        if (C* c = h.Get()) action(*c);
    });
}

// A term of the current language in capitals, as the buttons and titles show it.
std::string UpperTerm(const std::string& text);

loom::Text* Label(loom::SceneObject* parent, const std::string& name, const std::string& text, float size, loom::Vec2 box,
                  loom::Color color, bool bold = true, loom::TextAnchor anchor = loom::TextAnchor::MiddleCenter);
loom::Image* Shape(loom::SceneObject* parent, const std::string& name, loom::Vec2 size, loom::Color color,
                   loom::ShapeKind kind, loom::Vec2 at = {}, float corner = 0, float border = 0);

// A pressable round game button (black in the light look).
struct RoundButton {
    loom::Image* body = nullptr;
    UIButton* button = nullptr;
};
RoundButton MakeRoundButton(loom::SceneObject* parent, const std::string& name, loom::Vec2 anchor, loom::Vec2 at,
                            float size = kGameButton);
// A round count badge at the button's upper right; `number` is its text.
loom::SceneObject* Badge(loom::SceneObject* button, loom::Text** number, LocalObjectsColorSchemeChanger* colors);
// A price pill under the button: a coin and the price (`cost`).
loom::SceneObject* Price(loom::SceneObject* button, loom::Text** cost, LocalObjectsColorSchemeChanger* colors);
// A small pill button with a caption (share, video); `label` (when given) is its text.
loom::Button* PillButton(loom::SceneObject* parent, const std::string& name, const std::string& caption, loom::Vec2 size,
                         loom::Vec2 at, loom::Color color, loom::Text** label);
// A filled bar with a track; the fill is returned, empty.
loom::Image* Bar(loom::SceneObject* parent, const std::string& name, loom::Vec2 size, loom::Vec2 at, loom::Color track,
                 loom::Color fill);
// A chest drawn from shapes: the box, its lid, bands and the lock.
loom::SceneObject* Chest(loom::SceneObject* parent, const std::string& name, float size, loom::Vec2 at);
// A gold coin.
loom::Image* Coin(loom::SceneObject* parent, const std::string& name, float size, loom::Vec2 at);
// A full-screen popup layer: a cover of the page colour and a content group over it (returned).
loom::SceneObject* PopupLayer(loom::SceneObject* parent, const std::string& name, LocalObjectsColorSchemeChanger* colors,
                              loom::CanvasGroup** content, float coverAlpha);

}  // namespace PlayWidgets
