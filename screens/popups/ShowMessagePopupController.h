#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Tween.h"

namespace loom {
class Image;
class SceneObject;
class Text;
}  // namespace loom

// The one-line message toast of the play screen: shown at full opacity, faded out over 1 s after 1 s,
// then hidden. A new message restarts the fade from full opacity; HideNow hides it at once.
class ShowMessagePopupController : public loom::Component {
public:
    static constexpr float kHoldTime = 1.0f;
    static constexpr float kFadeTime = 1.0f;

    ~ShowMessagePopupController() override;

    loom::Handle<loom::Image> _image;  // the toast's background; its object is the toast
    loom::Handle<loom::Text> _text;

    // A toast under `parent`, centred `y` canvas units above the parent's centre, hidden until shown.
    static ShowMessagePopupController* Build(loom::SceneObject* parent, float y = 0);

    void ShowMessage(const std::string& message);
    void HideNow();

    bool Shown() const { return shown_; }
    const std::string& Message() const { return message_; }
    float Alpha() const { return alpha_; }
    int ShowCount() const { return shows_; }

private:
    void SetAlpha(float alpha);
    void SetToastActive(bool active);
    void StopFade();

    std::string message_;
    bool shown_ = false;
    float alpha_ = 0;
    int shows_ = 0;
    loom::TweenPtr fade_;
};
