/*
 * Hides the letter tiles on enable, then a routine waits for the session's preload flag and pops
 * them in one by one. Clicks are counted apart from this and raise the event on the third one in
 * time.
 */
#include "screens/start/StartLogoTiles.h"

#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "game/state/GameSession.h"

void StartLogoTiles::OnEnable() {
    played_ = false;
    ScaleTiles(true);
    StartRoutine(Play());
}

loom::Routine StartLogoTiles::Play() {
    loom::WaitUntil firstPage{[] {
        const GameSession* session = GameSession::Current();
        return !session || session->startPreloadCompleted;
    }};
    co_await std::move(firstPage);
    ScaleTiles(false);
    played_ = true;
}

void StartLogoTiles::ScaleTiles(bool hide) {
    loom::SceneObject& self = Owner();
    for (std::size_t l = 0; l < self.ChildCount(); ++l) {
        loom::SceneObject* logo = self.Child(l);
        for (std::size_t i = 0; i < logo->ChildCount(); ++i) {
            loom::Transform* tile = &logo->Child(i)->GetTransform();
            // An earlier tween on the tile would go on changing its scale and fight the new value.
            loom::Tweens::KillTweensOf(tile);
            if (hide) {
                tile->SetLocalScale({0, 0, 1});
            } else {
                // Tile 3 of a logo starts after 0.18 s and is full size at 0.53 s.
                loom::Tw::Scale(tile, 1.0f, kTileTime).SetDelay(static_cast<float>(i) * kTileDelay).SetEase(loom::Ease::OutBack);
            }
        }
    }
}

void StartLogoTiles::OnPointerClick(loom::PointerEventData& /*e*/) {
    const double now = loom::Time::UnscaledTime();
    // The window runs from the first tap, not between taps; a late tap starts a new count.
    if (taps_ == 0 || now - firstTap_ > kTripleTouchWindow) {
        taps_ = 0;
        firstTap_ = now;
    }
    if (++taps_ < 3) return;
    taps_ = 0;
    tripleTouch_.Raise();
}
