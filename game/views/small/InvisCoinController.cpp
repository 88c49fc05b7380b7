/*
 * Builds a coin with a light behind it, both transparent, and flashes them on request. Create
 * gives the controller handles to the two images; Show raises their alpha at once and leaves the
 * fade to tweens.
 */
#include "game/views/small/InvisCoinController.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/Theme.h"

InvisCoinController* InvisCoinController::Create(loom::SceneObject* parent, float size) {
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "InvisCoin", {size, size});
    // A glow behind the coin makes the flash read as light rather than a coin popping up.
    loom::Image* glow = loom::Widgets::CreateShape(root, "Glow", {size * 1.8f, size * 1.8f}, loom::Color(1, 0.93f, 0.6f, 1),
                                                   loom::ShapeKind::SoftDot);
    // Neither picture takes pointer hits, so the invisible coin does not block what lies under it.
    glow->SetRaycastTarget(false);
    glow->SetAlpha(0);
    loom::Image* coin = loom::Widgets::CreateShape(root, "Coin", {size, size}, loom::Theme::Light().coin, loom::ShapeKind::Ellipse);
    coin->SetRaycastTarget(false);
    coin->SetAlpha(0);
    auto* controller = root->AddComponent<InvisCoinController>();
    controller->_coinImage = coin;
    controller->_glow = glow;
    return controller;
}

void InvisCoinController::Show() {
    loom::Image* coin = _coinImage.Get();
    if (!coin) return;
    // A fade still running from an earlier flash would pull the new alpha down, so it is killed
    // before the alpha is set.
    loom::Tweens::KillTweensOf(coin);
    coin->SetAlpha(1);
    loom::Tw::Fade(coin, 0, kFadeDuration);
    if (loom::Image* glow = _glow.Get()) {
        loom::Tweens::KillTweensOf(glow);
        glow->SetAlpha(0.8f);
        loom::Tw::Fade(glow, 0, kFadeDuration);
    }
}
