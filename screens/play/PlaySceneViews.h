#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
}  // namespace loom
class BigButtonAnimationController;
class ExtraPopupController;
class MainSceneButtonManager;
class WinBGObjectsController;
class WinPopupController;

// The play scene's controllers keep what they show as state; these views put that state on the
// screen once a frame (texts, fills, what is shown, the big buttons' open and close animations).

// Each view takes its widgets in one Bind of its parts record.

struct PlayButtonsParts {
    loom::Handle<MainSceneButtonManager> buttons;
    loom::Handle<loom::Text> levelText;
    loom::Handle<loom::Text> hintsNumber, hintsSuperNumber, hintsCost, hintsSuperCost;
    loom::Handle<loom::SceneObject> hintsBadge, hintsSuperBadge, hintsPrice, hintsSuperPrice;
    loom::Handle<loom::Image> fader;
    loom::Handle<loom::SceneObject> shuffleButton;
    // Scaled together by the tutorial bounce.
    std::vector<loom::Handle<loom::SceneObject>> bounced;
};

// The captions, badges and prices of the play scene's buttons, the fader and the tutorial bounce.
class PlayButtonsView : public loom::Component, public PlayButtonsParts {
public:
    void Bind(const PlayButtonsParts& parts) { static_cast<PlayButtonsParts&>(*this) = parts; }

protected:
    void LateUpdate() override;
};

// The win popup: its captions, the chest bar and count, the chest with its amount, the claim offer
// bar, the share button, the daily reward, confetti, and the next / claim / OK big buttons.
struct WinPopupParts {
    loom::Handle<WinPopupController> popup;
    loom::Handle<loom::CanvasGroup> content;
    loom::Handle<loom::Text> caption, subCaption, cheerUp, chestCount, chestAmount, dailyAmount, shareText;
    loom::Handle<loom::Image> fillBar, x2Bar;
    loom::Handle<loom::SceneObject> chestContainer, chestNode, dailyContainer, shareButton, x2Holder, confetti;
    loom::Handle<BigButtonAnimationController> nextButton, claimButton, dailyOkButton;
};

class WinPopupView : public loom::Component, public WinPopupParts {
public:
    void Bind(const WinPopupParts& parts) { static_cast<WinPopupParts&>(*this) = parts; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Sync(BigButtonAnimationController* button, bool shown, bool& was);
    void UpdateConfetti(bool shown);

    bool next_ = false, claim_ = false, ok_ = false;
    float closing_ = 0;
    float chestPop_ = 0;
};

// The extra-words popup: the amount, the box's fill, the video and share buttons with their bonus
// labels, and the collect button (open while the popup is open, pressable while the box has coins).
struct ExtraPopupParts {
    loom::Handle<ExtraPopupController> popup;
    loom::Handle<loom::CanvasGroup> content;
    loom::Handle<loom::Text> kolvoText, videoBonusText, sharingBonusText;
    loom::Handle<loom::Image> progress;
    loom::Handle<loom::SceneObject> videoButton, sharingButton;
    loom::Handle<BigButtonAnimationController> collectButton;
};

class ExtraPopupView : public loom::Component, public ExtraPopupParts {
public:
    void Bind(const ExtraPopupParts& parts) { static_cast<ExtraPopupParts&>(*this) = parts; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    bool closing_ = false;
    float closeTime_ = 0;
};

// The first-extra-word explanation's word.
class FirstExtraWordView : public loom::Component {
public:
    loom::Handle<MainSceneButtonManager> buttons;
    loom::Handle<loom::Text> word;

protected:
    void LateUpdate() override;
};

// The win popup's background decorations drawn from WinBGObjectsController's objects: balloons,
// butterflies, fish and flowers made of simple shapes in the product's colours.
class WinBGObjectsView : public loom::Component {
public:
    loom::Handle<WinBGObjectsController> controller;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    loom::SceneObject* MakeObject(int kind, int index);
    void Clear();

    int kind_ = -1;
    std::vector<loom::Handle<loom::SceneObject>> objects_;
};
