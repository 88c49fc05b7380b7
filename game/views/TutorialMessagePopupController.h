#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Image;
class SceneObject;
class Text;
}  // namespace loom
class PlayScreen;

// The tutorial's message popup: a card with the tutorial text that fades in when shown; a press on it
// (or a selection started after the tutorial) stops the bounce of the play scene's buttons and fades
// it out, then deactivates it. While it is fading out further hides are ignored. A popup without its
// text and back image has nothing to fade: it shows and hides at once.
class TutorialMessagePopupController : public loom::Component {
public:
    using Callback = std::function<void()>;
    static constexpr float kFadeDuration = 0.5f;
    // The card's height, its pointer (a square turned on its corner, its centre a little under the
    // card's edge) and how far that pointer reaches under the card (canvas units).
    static constexpr float kCardHeight = 140;
    static constexpr float kPointerSide = 44;
    static constexpr float kPointerDrop = 4;
    static constexpr float kPointerReach = 36;  // kPointerDrop and half the diagonal, rounded up

    std::string message;                                // written by the play screen before showing
    loom::Handle<loom::Text> _messageText;              // the text that shows `message`
    loom::Handle<loom::Image> _backImage;
    loom::Handle<loom::SceneObject> _pointer;           // under the card, towards the letters
    loom::Handle<PlayScreen> _buttonManager;

    // The popup under `parent` (an element of a 1080 x 1920 canvas), inactive.
    static TutorialMessagePopupController* Create(loom::SceneObject* parent);

    // Fades message and back in; the callback runs when the back image is in.
    void Show(Callback callback = nullptr);
    // Fades both out, then calls back; ignored (no callback) while a hide runs.
    void Hide(Callback callback = nullptr);
    void OnButtonPressed();
    // Places the card in the band between the grid and the letters: at its usual height, or higher so
    // that its pointer clears `keepBelow` (the top of what must stay in sight under it), as long as the
    // card stays under `keepAbove` (the bottom of what must stay in sight over it). Screen pixels, y
    // up. Where the band is too narrow for both, the card rises no further than `keepAbove` allows.
    void PlaceInBand(float keepBelow, float keepAbove);

    bool Closing() const { return _closing; }
    int ButtonPresses() const { return presses_; }

protected:
    void OnEnable() override;

private:
    bool _closing = false;
    int presses_ = 0;
};
