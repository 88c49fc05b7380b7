#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"

class BigButtonAnimationController;
class EmptyFrameUIController;
class WordsViewController;
namespace loom {
class Animator;
class BoxCollider2D;
class Button;
class Image;
class LineRenderer;
class SceneObject;
class ShapeRenderer;
class Text;
class TextMesh;
}  // namespace loom

// The super-hint picker. While its object is active the screen is dimmed, the cells a super hint may
// open are lifted above the dim and pressable (check, uncheck), and the picker shows what the pick
// leaves: special hints first, coins for the rest. A confirm button shows while at least one cell is
// checked; its press raises onConfirm, on which the play screen pays and opens the checked cells. The
// close button beside it (or Hide) closes the picker; the dim takes every other press.
//
// On an interface element (an object with a RectTransform) it draws only the dim and the lifted
// cells: the interface shows CurrentCoinsNumber, CurrentSpecialHintsNumber and a confirm button while
// ConfirmShown, and calls ConfirmButtonPressed / Hide itself.
//
// How to build: put it on a world object where the picker's price chip and confirm button should
// stand (between the grid and the letter circle), create the object inactive, set wordsViewController
// (and give the grid view this picker as `_superHintPopup` before its level is built). Activate the
// object to open the picker; Hide() (or the close button) closes it through its disappear animation.
// The scene references below are optional: the interface's own counters, buttons and panels that the
// picker switches while it is open.
class SuperHintPopupController : public loom::Component {
public:
    // Sorting layers of the picker's drawing: the dim, then the lifted cells (their own layers plus
    // EmptyFrameUIController::kLiftLayers), then the chip and the confirm button.
    static constexpr int kDimLayer = 30;
    static constexpr int kControlsLayer = 60;
    static constexpr float kDimAlpha = 0.66f;
    static constexpr float kAppearTime = 0.25f;
    static constexpr float kDisappearTime = 0.22f;

    loom::Handle<WordsViewController> wordsViewController;
    // The buttons' container (its other buttons fade and stop taking presses while the picker is
    // open) and the super-hint button, moved out of it meanwhile so that it stays lit.
    loom::Handle<loom::SceneObject> gameBtnsContainer;
    loom::Handle<loom::SceneObject> hitBtnTR;
    // Parent of the lifted cells while the picker is open (none: they stay where they are).
    loom::Handle<loom::SceneObject> popupContainer;
    // Interface counters: the coins left and the special hints left after the pick; the special-hints
    // text's parent is the special-hints number panel.
    loom::Handle<loom::Text> _coinsNumberText;
    loom::Handle<loom::Text> _specialHintsText;
    loom::Handle<loom::Image> _superHintPanel;
    loom::Handle<loom::Image> _superHintsNumberPanel;
    loom::Handle<loom::Button> _coinsBTN;
    loom::Handle<loom::Button> _menuButton;
    loom::Handle<loom::Button> _backButton;
    loom::MaterialPtr uiNormalMaterial, uiInverseMaterial;
    loom::MaterialPtr uiTextNormalMaterial, uiTextInverseMaterial;
    // The confirm button; none: the picker's own world button.
    loom::Handle<BigButtonAnimationController> _confirmButton;
    loom::Handle<loom::Animator> _animator;  // made on this object when unset
    // Price factor when no special-offer manager is found (1: no offer).
    float priceFactor = 1;

    // The confirm press (the play screen pays and opens the checked cells).
    loom::Event<> onConfirm;

    // Whether a picker is open (the play screen holds its input meanwhile).
    static bool Showing() { return showing_; }

    bool CanCheckForHint() const;
    void SelectionChanged();
    int GetSelectedFramesNumber() const;
    void Hide();
    void CloseButtonPressed();
    void ConfirmButtonPressed();
    // The end of the disappear animation.
    void Closing();

    int CurrentCoinsNumber() const { return _currentCoinsNumber; }
    int CurrentSpecialHintsNumber() const { return _currentSpecialHintsNumber; }
    // The confirm button counts as shown once its opening has ended, until its closing starts.
    bool ConfirmShown() const;
    bool CoinPanelShown() const { return coinPanel_; }
    bool NumberPanelShown() const { return numberPanel_; }
    bool IsClosing() const { return _closing; }
    const std::vector<EmptyFrameUIController*>& EmptyFrames() const { return emptyFrames_; }
    float PriceFactor() const;
    // The picker's own drawing (tests, previews).
    loom::ShapeRenderer* Dim() const { return dim_; }
    loom::SceneObject* ConfirmObject() const { return confirm_; }
    loom::SceneObject* CloseObject() const { return close_; }
    loom::TextMesh* CoinsLabel() const { return coinsLabel_; }
    loom::TextMesh* SpecialHintsLabel() const { return hintsLabel_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Lifted {
        loom::Handle<loom::SceneObject> parent;
        std::size_t siblingIndex = 0;
    };
    void BuildLook();
    void BuildAnimator();
    void ApplyLook();
    void FitDim();
    void SetDimAlpha(float a);
    void ShowNumbers(int coins, int specialHints);
    void OpenConfirm();
    void CloseConfirm(std::function<void()> then);
    void SwitchInterface(bool open);
    void TriggerDisappear();

    static inline bool showing_ = false;
    std::vector<EmptyFrameUIController*> emptyFrames_;
    std::vector<Lifted> lifted_;
    Lifted hintButtonPlace_;
    bool _closing = false;
    bool coinPanel_ = false;
    bool numberPanel_ = false;
    bool ownConfirmOpened_ = false;
    bool built_ = false;
    int _currentCoinsNumber = 0;
    int _currentSpecialHintsNumber = 0;

    loom::ShapeRenderer* dim_ = nullptr;
    loom::BoxCollider2D* dimCollider_ = nullptr;
    loom::SceneObject* chip_ = nullptr;
    loom::ShapeRenderer* chipPlate_ = nullptr;
    loom::ShapeRenderer* coinIcon_ = nullptr;
    loom::ShapeRenderer* hintIcon_ = nullptr;
    loom::TextMesh* coinsLabel_ = nullptr;
    loom::TextMesh* hintsLabel_ = nullptr;
    loom::SceneObject* confirm_ = nullptr;
    loom::ShapeRenderer* confirmPlate_ = nullptr;
    loom::LineRenderer* confirmTick_ = nullptr;
    loom::SceneObject* close_ = nullptr;
    loom::ShapeRenderer* closeRing_ = nullptr;
    loom::LineRenderer* closeCross_[2] = {nullptr, nullptr};
};
