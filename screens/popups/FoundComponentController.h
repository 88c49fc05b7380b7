#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Tween.h"

namespace loom {
class Animator;
class Image;
class SceneObject;
class Text;
}  // namespace loom
class BigButtonAnimationController;

// The popup for a found kitchen component word: the component's picture and word, a big OK button,
// and for a short while a share button: sharing the find pays StatePersister::ShareReward coins.
//
// Shown, the share button pops in after 1 s and its bar runs out over StatePersister::TimeX2
// seconds after 1.4 s; once the bar is empty, a share has paid, or OK was pressed, the share button
// goes and presses on it do nothing. OK closes the popup through its "Disappear" animation, whose end
// answers the opener (the play screen then opens the next word).
class FoundComponentController : public loom::Component {
public:
    static constexpr float kShareButtonDelay = 1.0f;
    static constexpr float kShareButtonScaleTime = 0.4f;
    static constexpr float kShareBarDelay = 1.4f;
    static constexpr const char* kAppearState = "Appear";
    static constexpr const char* kDisappearTrigger = "Disappear";

    std::string foundedWord;  // set by the opener
    int image = -1;           // the component's picture (KitchenManager::Picture), set by the opener

    loom::Handle<loom::SceneObject> _shareButton;
    loom::Handle<loom::Image> _shareBar;        // its fill shows the time left to share
    loom::Handle<loom::Image> _componentImage;
    loom::Handle<loom::Text> _wordText;
    loom::Handle<loom::Text> _shareCoinsText;
    loom::Handle<BigButtonAnimationController> _buttonAnimationController;
    loom::Handle<loom::Animator> _animator;     // "Appear" (calls AnimateOKButtonAppear) and "Disappear"

    // The popup under `parent` (a 1080 x 1920 canvas or an element stretched over one), inactive.
    static FoundComponentController* Create(loom::SceneObject* parent);
    // Sets the word and picture and activates the popup; `onClosed` is called once when the close
    // animation has ended, or at once when the popup cannot show (under an inactive parent); a later
    // Show replaces a call still waiting.
    void Show(const std::string& word, int picture, std::function<void()> onClosed = nullptr);

    void AnimateOKButtonAppear();
    void ShareButtonPressed();
    void OnShareFinished(bool success);
    void OkButtonPressed();
    void HideShareButton();
    void CloseAnimationFinished();

    bool CanShare() const { return _canShare; }
    // The id of the found word's component (its picture is drawn for it), empty without one.
    std::string ComponentKey() const;
    bool Closing() const { return _closing; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimationEvent(const std::string& name);

    bool _canShare = false;
    bool _closing = false;
    bool eventsBound_ = false;
    std::function<void()> onClosed_;
    loom::TweenPtr shareBarTween_;
};
