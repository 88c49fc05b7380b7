#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/PointerEvents.h"

// The start scene's tile logo (the game's name on letter tiles): while it waits for the start routine to show the first page
// (GameSession::startPreloadCompleted) its tiles are hidden; then the tiles of each logo under it
// pop in one after another. Three taps on it within kTripleTouchWindow seconds raise TripleTouch.
class StartLogoTiles : public loom::Component, public loom::IPointerClickHandler {
public:
    static constexpr float kTileDelay = 0.06f;
    static constexpr float kTileTime = 0.35f;
    static constexpr float kTripleTouchWindow = 0.8f;

    loom::Event<>& TripleTouch() { return tripleTouch_; }
    bool Played() const { return played_; }

    void OnPointerClick(loom::PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    loom::Routine Play();
    void ScaleTiles(bool hide);

    loom::Event<> tripleTouch_;
    bool played_ = false;
    int taps_ = 0;
    double firstTap_ = 0;
};
