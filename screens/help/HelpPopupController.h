#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Animator;
class Button;
class Canvas;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace loom
class BigButtonAnimationController;
class HelpPageDots;

// The paged how-to-play popup, made from its template by the help buttons and the side menu. Pictures
// slide in from the side as the player pages with the arrows or the big Next button; the last page's
// button reads "Got it" and closes the popup, which shrinks away and destroys itself.
class HelpPopupController : public loom::Component {
public:
    static constexpr float kAppearSlide = 0.1f;
    static constexpr float kPageSlide = 0.4f;
    static constexpr float kCloseTime = 0.2f;

    std::vector<loom::Handle<loom::SceneObject>> _picObjects;
    std::vector<loom::Handle<loom::RectTransform>> _picObjectsRT;
    loom::Handle<loom::Text> _text;
    loom::Handle<loom::Button> _leftButton, _rightButton;
    loom::Handle<loom::Image> _leftButtonImg, _rightButtonImg;
    loom::Handle<loom::Button> _nextButton;
    loom::Handle<loom::Text> _nextButtonText;
    loom::Handle<BigButtonAnimationController> _buttonAnimationController;
    loom::Handle<HelpPageDots> _dotsObjectController;
    loom::Handle<loom::Animator> animator;
    loom::Color disabledColor = loom::Color::FromHex(0xA9A39A);

    // Called right after the popup is made: the canvas gives the slide width, `index` the first page.
    void Setup(loom::Canvas* canvas, int index);
    // The end of the appear animation.
    void Appeared();

    void LeftButtonPressed();
    void RightButtonPressed();
    void NextButtonPressed();
    void BackButtonPressed();

    void SwitchToHelpIndex(int helpIndexToSwitch);
    void UpdateButtons();

    int PageCount() const { return static_cast<int>(_picObjectsRT.size()); }
    int CurrentHelpIndex() const { return _currentHelpIndex; }
    int HelpIndex() const { return helpIndex; }
    float ScreenWidth() const { return screenWidth; }
    bool IsClosing() const { return closing_; }
    // The trigger fired last on the animator ("3Left", "5Right", ...).
    const std::string& LastTrigger() const { return lastTrigger_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPageText();
    void FireTrigger(const std::string& trigger);
    loom::RectTransform* Picture(int index) const;

    int helpIndex = 0;
    float screenWidth = 1080;
    int _currentHelpIndex = 1;
    bool closing_ = false;
    std::string lastTrigger_;
};
