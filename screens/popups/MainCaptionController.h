#pragma once

#include <string>

#include "core/helpers/SingletonBehaviour.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Tween.h"
#include "screens/main/MainButtonController.h"

namespace loom {
class SceneObject;
class Text;
}  // namespace loom

// The caption of the start screen: the page's title (the daily puzzle, the missions), empty on the
// home and kitchen pages, where the kitchen view writes the kitchen's name. A change of page fades
// the caption out at once, swaps the text and fades it in over _fadeInDuration.
class MainCaptionController : public Modules::General::SingletonBehaviour<MainCaptionController> {
public:
    using State = MainButtonController::State;
    static constexpr float kFadeOutDuration = 0.01f;

    loom::Handle<loom::SceneObject> _caption;
    loom::Handle<loom::Text> _captionText;
    float _fadeInDuration = 1.5f;

    // The caption along the top of `parent` (an element of a 1080 x 1920 canvas).
    static MainCaptionController* Create(loom::SceneObject* parent);

    State CaptionState() const { return _captionState; }
    void SetCaptionState(State state);

    void SetDailyState() { SetCaptionState(State::Daily); }
    void SetMissionsState() { SetCaptionState(State::Missions); }
    void SetHomeState() { SetCaptionState(State::Home); }
    void SetKitchenState() { SetCaptionState(State::Kitchen); }
    // On the kitchen page only: the kitchen's name, when it is not the one shown.
    void SetKitchenCaption(const std::string& value);

    // The text the caption shows (or is fading in).
    std::string CaptionText() const;

protected:
    void Awake() override;

private:
    void Fade(const std::string& text);
    static std::string TextFor(State state, bool& changes);

    State _captionState = State::Undefined;
    loom::TweenPtr sequence_;
    std::string pendingText_;
};
