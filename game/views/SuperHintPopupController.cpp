/*
 * Runs the picker in which grid cells are checked for a super hint, from opening to closing.
 * OnEnable borrows the cells from the grid, lifts them over a dim and sets the rest of the
 * interface aside; OnDisable hands them back and restores the interface. SelectionChanged counts
 * the checked cells, shows or hides the confirm button and displays what would be left after
 * paying, without spending anything. Hide starts the way out: the confirm button shrinks, the
 * disappear clip fades the dim, and the clip's last event calls Closing, which deactivates the
 * object. The _closing flag guards that path against repeated presses and late events.
 */
#include "game/views/SuperHintPopupController.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/SoundManager.h"
#include "game/services/SpecialOfferManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/ViewColors.h"
#include "game/views/WordsLayout.h"
#include "game/views/WordsViewController.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/CoinCounter.h"
#include "game/views/ColorManager.h"

namespace {

constexpr const char* kShownState = "Shown";
constexpr const char* kHiddenState = "Hidden";
constexpr const char* kDisappearTrigger = "Disappear";
constexpr const char* kClosingEvent = "Closing";
constexpr float kConfirmOpenTime = 0.3f;
constexpr float kConfirmCloseTime = 0.2f;

// Null without a toolbox or a persister; the callers then count coins and hints as 0.
StatePersister* State() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->statePersister.Get() : nullptr;
}

// A press on a world object of the picker (the dim, the confirm button).
class PickerPress : public loom::Component, public loom::IPointerClickHandler {
public:
    // An empty function is allowed: the object then takes the press and does nothing with it.
    explicit PickerPress(std::function<void()> onPress) : onPress_(std::move(onPress)) {}
    void OnPointerClick(loom::PointerEventData&) override {
        if (onPress_) onPress_();
    }

private:
    std::function<void()> onPress_;
};

// Accepts null, since the interface references it is used on are optional.
void SetActive(loom::Component* c, bool active) {
    if (c) c->Owner().SetActive(active);
}

}  // namespace

// ---- Look ---------------------------------------------------------------------------------------

void SuperHintPopupController::Awake() { BuildLook(); }

void SuperHintPopupController::BuildLook() {
    // Both Awake and OnEnable come here, and whichever runs first builds the look; a second build
    // would double every child object.
    if (built_) return;
    built_ = true;
    loom::SceneObject& owner = Owner();
    loom::Handle<SuperHintPopupController> self(this);

    // The dim over the whole screen; it takes the presses that miss the lifted cells and controls.
    loom::SceneObject* dim = loom::SceneObject::Create("Dim", &owner);
    dim_ = dim->AddComponent<loom::ShapeRenderer>();
    dim_->SetKind(loom::ShapeKind::Rectangle);
    dim_->SetSortingLayer(kDimLayer);
    dimCollider_ = dim->AddComponent<loom::BoxCollider2D>();
    FitDim();
    // No action on the dim, so a tap beside the cells and controls does not close the picker.
    dim->AddComponent<PickerPress>(nullptr);

    // Built before the return below because both variants fade through it. On an interface element
    // the chip, confirm and close objects then stay null, which is why later code tests them
    // before use.
    BuildAnimator();
    // On an interface element the interface shows the numbers and the buttons itself.
    if (owner.GetComponent<loom::RectTransform>()) return;

    // The price chip: coins left and special hints left.
    chip_ = loom::SceneObject::Create("Chip", &owner);
    chip_->GetTransform().SetLocalPosition({0, 0.95f, 0});
    chipPlate_ = chip_->AddComponent<loom::ShapeRenderer>();
    chipPlate_->SetKind(loom::ShapeKind::RoundedRectangle);
    chipPlate_->SetSize({4.2f, 0.8f});
    chipPlate_->SetCornerRadius(0.4f);
    chipPlate_->SetSortingLayer(kControlsLayer);
    auto icon = [this](const char* name, loom::ShapeKind kind, float x) {
        loom::SceneObject* o = loom::SceneObject::Create(name, chip_);
        o->GetTransform().SetLocalPosition({x, 0, 0});
        auto* shape = o->AddComponent<loom::ShapeRenderer>();
        shape->SetKind(kind);
        shape->SetSize({0.46f, 0.46f});
        shape->SetSortingLayer(kControlsLayer + 1);
        return shape;
    };
    auto label = [this](const char* name, float x) {
        loom::SceneObject* o = loom::SceneObject::Create(name, chip_);
        o->GetTransform().SetLocalPosition({x, 0, 0});
        auto* text = o->AddComponent<loom::TextMesh>();
        text->SetFontSize(0.42f);
        text->SetBold(true);
        text->SetAlignment(loom::TextAnchor::MiddleLeft);
        text->SetSortingLayer(kControlsLayer + 1);
        return text;
    };
    coinIcon_ = icon("CoinIcon", loom::ShapeKind::Ellipse, -1.65f);
    coinsLabel_ = label("Coins", -1.3f);
    hintIcon_ = icon("HintIcon", loom::ShapeKind::Star, 0.45f);
    hintsLabel_ = label("SpecialHints", 0.8f);

    // The confirm button: a pill with a tick, grown from nothing while cells are checked.
    confirm_ = loom::SceneObject::Create("Confirm", &owner);
    confirm_->GetTransform().SetLocalPosition({0.65f, -0.25f, 0});
    // Starts at scale zero and inactive, the state OpenConfirm grows it from.
    confirm_->GetTransform().SetLocalScale({0, 0, 1});
    confirmPlate_ = confirm_->AddComponent<loom::ShapeRenderer>();
    confirmPlate_->SetKind(loom::ShapeKind::RoundedRectangle);
    confirmPlate_->SetSize({2.6f, 1.0f});
    confirmPlate_->SetCornerRadius(0.5f);
    confirmPlate_->SetSortingLayer(kControlsLayer);
    confirm_->AddComponent<loom::BoxCollider2D>()->SetSize({2.6f, 1.0f});
    // The callback holds a handle rather than a bare pointer, so a press finds nothing to call
    // once the picker is gone.
    confirm_->AddComponent<PickerPress>([self] {
        if (SuperHintPopupController* picker = self.Get()) picker->ConfirmButtonPressed();
    });
    loom::SceneObject* tick = loom::SceneObject::Create("Tick", confirm_);
    confirmTick_ = tick->AddComponent<loom::LineRenderer>();
    confirmTick_->SetUseWorldSpace(false);
    confirmTick_->SetPositions({{-0.32f, 0.02f, 0}, {-0.08f, -0.22f, 0}, {0.36f, 0.24f, 0}});
    confirmTick_->SetWidth(0.13f, 0.13f);
    confirmTick_->SetSortingLayer(kControlsLayer + 1);
    confirm_->SetActive(false);

    // The close button: a ring with a cross, left of the confirm button.
    close_ = loom::SceneObject::Create("Close", &owner);
    close_->GetTransform().SetLocalPosition({-1.55f, -0.25f, 0});
    closeRing_ = close_->AddComponent<loom::ShapeRenderer>();
    closeRing_->SetKind(loom::ShapeKind::Ellipse);
    closeRing_->SetSize({0.95f, 0.95f});
    closeRing_->SetBorder(0.07f);
    closeRing_->SetSortingLayer(kControlsLayer);
    close_->AddComponent<loom::CircleCollider2D>()->SetRadius(0.5f);
    close_->AddComponent<PickerPress>([self] {
        if (SuperHintPopupController* picker = self.Get()) picker->CloseButtonPressed();
    });
    for (int k = 0; k < 2; ++k) {
        loom::SceneObject* stroke = loom::SceneObject::Create("Cross", close_);
        auto* line = stroke->AddComponent<loom::LineRenderer>();
        line->SetUseWorldSpace(false);
        const float d = 0.19f;
        // The first stroke runs from (-0.19, -0.19) to (0.19, 0.19), the second from (-0.19, 0.19)
        // to (0.19, -0.19).
        line->SetPositions({{-d, k == 0 ? -d : d, 0}, {d, k == 0 ? d : -d, 0}});
        line->SetWidth(0.09f, 0.09f);
        line->SetSortingLayer(kControlsLayer + 1);
        closeCross_[k] = line;
    }

}

void SuperHintPopupController::BuildAnimator() {
    // Appear and disappear: the dim fades in and out; the end of the disappear closes the picker.
    loom::Handle<SuperHintPopupController> self(this);
    // An animator assigned from outside is reused and gets the clips and states added to it.
    loom::Animator* animator = _animator.Get();
    if (!animator) {
        animator = Owner().AddComponent<loom::Animator>();
        _animator = animator;
    }
    loom::ClipPlayer& player = animator->Player();
    // The animated value runs from 0 to 1 and is a share of full visibility, not the final alpha;
    // SetDimAlpha scales it for each part.
    player.Bind("dim", [self](float v) {
        if (SuperHintPopupController* picker = self.Get()) picker->SetDimAlpha(v);
    });
    auto appear = loom::AnimationClip::Create("picker_appear", kAppearTime);
    appear->Key("dim", 0, 0, loom::Ease::OutQuad).Key("dim", kAppearTime, 1);
    auto disappear = loom::AnimationClip::Create("picker_disappear", kDisappearTime);
    // The event sits at the very end of the clip, so the object is not deactivated before the dim
    // has faded out.
    disappear->Key("dim", 0, 1, loom::Ease::InQuad).Key("dim", kDisappearTime, 0).Event(kDisappearTime, kClosingEvent);
    player.AddClip(appear);
    player.AddClip(disappear);
    animator->AddState(kShownState, "picker_appear");
    animator->AddState(kHiddenState, "picker_disappear");
    animator->AddTransition({"*", kHiddenState, {{loom::Animator::Condition::Kind::Trigger, kDisappearTrigger}}});
    animator->SetDefaultState(kShownState);
    animator->EventRaised().Add([self](const std::string& name) {
        // Other events raised by the same animator are ignored.
        if (name != kClosingEvent) return;
        if (SuperHintPopupController* picker = self.Get()) picker->Closing();
    });
}

void SuperHintPopupController::FitDim() {
    // Over what the main camera shows, a little more on each side (no larger: every pixel of the
    // shape is drawn).
    loom::Vec2 size{12, 20};
    loom::Vec3 centre = GetTransform().Position();
    if (const loom::Camera* camera = loom::Camera::Main()) {
        // The orthographic size is half the height: size 8 with a 9:16 picture gives 9 by 16, and
        // with the margin 10 by 17.
        const float height = camera->OrthographicSize() * 2;
        size = {height * camera->Aspect() + 1, height + 1};
        centre = camera->GetTransform().Position();
    }
    if (dim_) {
        loom::Transform& t = dim_->Owner().GetTransform();
        // Unscaled by the parents (an interface element's canvas scale, say).
        const loom::Vec3 parent = GetTransform().LossyScale();
        // Cancels the parents' scale, so the size below counts in world units: a parent scale of
        // 0.01 gives 100 here. An axis scaled to zero keeps 1 to avoid dividing by it.
        t.SetLocalScale({parent.x != 0 ? 1 / parent.x : 1, parent.y != 0 ? 1 / parent.y : 1, 1});
        dim_->SetSize(size);
        // Centred on the camera across the screen, but kept at the picker's own depth.
        t.SetPosition({centre.x, centre.y, GetTransform().Position().z});
    }
    if (dimCollider_) dimCollider_->SetSize(size);
}

// Runs on each opening, so a change of colour scheme made in between is picked up.
void SuperHintPopupController::ApplyLook() {
    // The dim takes the inverse of the page: dark over the light look, light over the dark one, so
    // that a checked cell's border (the page colour) stands out on it.
    const loom::Color fg = ViewColors::Foreground();
    const loom::Color bg = ViewColors::Background();
    // The dim keeps its present alpha, which belongs to the fade.
    if (dim_) dim_->SetColor({fg.r, fg.g, fg.b, dim_->GetColor().a});
    if (chipPlate_) chipPlate_->SetColor({bg.r, bg.g, bg.b, 0.14f});
    if (coinIcon_) coinIcon_->SetColor(ViewColors::CoinColor());
    if (hintIcon_) hintIcon_->SetColor(ViewColors::GlasnColor());
    if (coinsLabel_) coinsLabel_->SetColor(bg);
    if (hintsLabel_) hintsLabel_->SetColor(bg);
    if (confirmPlate_) confirmPlate_->SetColor(ViewColors::GlasnColor());
    if (confirmTick_) confirmTick_->SetColors(bg, bg);
    if (closeRing_) closeRing_->SetColor(bg);
    for (loom::LineRenderer* line : closeCross_)
        if (line) line->SetColors(bg, bg);
}

void SuperHintPopupController::SetDimAlpha(float a) {
    if (dim_) dim_->SetAlpha(kDimAlpha * a);
    if (chip_) {
        // The plate never goes above 0.14, while the icons and labels reach full alpha: at a = 0.5
        // the plate has 0.07 and an icon 0.5.
        for (auto* shape : chip_->GetComponentsInChildren<loom::ShapeRenderer>(true)) {
            loom::Color c = shape->GetColor();
            c.a = shape == chipPlate_ ? 0.14f * a : a;
            shape->SetColor(c);
        }
        for (auto* text : chip_->GetComponentsInChildren<loom::TextMesh>(true)) text->SetAlpha(a);
    }
    if (closeRing_) closeRing_->SetAlpha(a);
    for (loom::LineRenderer* line : closeCross_)
        if (line) {
            // Both ends of a stroke share one colour, so reading the gradient at its start is
            // enough to change only the alpha.
            const loom::Color c = line->GetGradient().Evaluate(0);
            line->SetColors({c.r, c.g, c.b, a}, {c.r, c.g, c.b, a});
        }
}

// ---- Opening and closing ------------------------------------------------------------------------

float SuperHintPopupController::PriceFactor() const {
    // The offer manager's factor takes precedence; the priceFactor field counts only when there is
    // no manager.
    Toolbox* toolbox = Toolbox::Instance();
    if (toolbox)
        if (const SpecialOfferManager* offers = toolbox->specialOfferManager.Get())
            return offers->GetBonusSpecialHintsPriceFactor();
    return priceFactor;
}

void SuperHintPopupController::OnEnable() {
    BuildLook();
    StatePersister* sp = State();
    _currentCoinsNumber = sp ? sp->AllCoins() : 0;
    _currentSpecialHintsNumber = sp ? sp->SpecialHints() : 0;
    _closing = false;
    ownConfirmOpened_ = false;

    emptyFrames_.clear();
    lifted_.clear();
    if (WordsViewController* view = wordsViewController.Get()) emptyFrames_ = view->GetEmptyFrames();
    loom::SceneObject* container = popupContainer.Get();
    for (EmptyFrameUIController* cell : emptyFrames_) {
        cell->UpdateForChecking(true);
        cell->SetLifted(true);
        // One entry is stored per cell, even without a container, so that lifted_[i] always
        // belongs to emptyFrames_[i]. The parent is read before SetParent changes it.
        Lifted place{cell->Owner().Parent(), cell->Owner().SiblingIndex()};
        lifted_.push_back(place);
        if (container) cell->Owner().SetParent(container, true);
    }
    SwitchInterface(true);
    showing_ = true;

    // The order matters: ApplyLook writes colours with their own alpha, so SetDimAlpha(0) has to
    // follow, or the controls would flash before the fade begins.
    FitDim();
    ApplyLook();
    SetDimAlpha(0);
    // An earlier closing may have left the button at some other scale, so it starts from nothing
    // again.
    if (confirm_) {
        confirm_->SetActive(false);
        confirm_->GetTransform().SetLocalScale({0, 0, 1});
    }
    if (loom::Animator* animator = _animator.Get()) {
        // A trigger left over from the last closing would send the new showing straight to the
        // disappear clip.
        animator->ResetTrigger(kDisappearTrigger);
        animator->Play(kShownState);
    }
    // Last, because it counts the checked cells in the list filled above and shows the first
    // numbers.
    SelectionChanged();
}

// Also covers a picker that is deactivated directly, without Hide: the cells and the interface are
// released here, not in the closing animation.
void SuperHintPopupController::OnDisable() {
    for (std::size_t i = 0; i < emptyFrames_.size(); ++i) {
        EmptyFrameUIController* cell = emptyFrames_[i];
        if (!cell) continue;
        cell->UpdateForChecking(false);
        cell->SetLifted(false);
        // Cells were moved only if there was a container. If the old parent has been destroyed
        // meanwhile, the cell stays where it is.
        if (i < lifted_.size() && popupContainer)
            if (loom::SceneObject* parent = lifted_[i].parent.Get()) {
                cell->Owner().SetParent(parent, true);
                cell->Owner().SetSiblingIndex(lifted_[i].siblingIndex);
            }
    }
    emptyFrames_.clear();
    lifted_.clear();
    SwitchInterface(false);
    showing_ = false;
    _closing = false;
    ownConfirmOpened_ = false;
    if (StatePersister* sp = State()) _currentCoinsNumber = sp->AllCoins();
}

void SuperHintPopupController::SwitchInterface(bool open) {
    // The super-hint button stays lit above the picker: out of the buttons' container while open.
    loom::SceneObject* button = hitBtnTR.Get();
    loom::SceneObject* container = gameBtnsContainer.Get();
    // Walks up the parents and also answers true when the object is the root itself.
    auto within = [](const loom::SceneObject* o, const loom::SceneObject* root) {
        for (; o; o = o->Parent())
            if (o == root) return true;
        return false;
    };
    if (button && container) {
        // An empty remembered parent means the button has not been moved yet, so a repeated
        // opening cannot overwrite its real place. The button becomes the container's next
        // sibling, outside the group that is dimmed below: a container at index 2 puts it at 3.
        if (open && !hintButtonPlace_.parent && button->Parent() && within(button, container) && container->Parent()) {
            hintButtonPlace_ = {button->Parent(), button->SiblingIndex()};
            button->SetParent(container->Parent(), true);
            button->SetSiblingIndex(container->SiblingIndex() + 1);
        } else if (!open && hintButtonPlace_.parent) {
            button->SetParent(hintButtonPlace_.parent.Get(), true);
            button->SetSiblingIndex(hintButtonPlace_.siblingIndex);
            // Emptied to mark the button as back home, which allows the next opening to move it
            // again.
            hintButtonPlace_ = {};
        }
    }
    if (container) {
        auto* group = container->GetComponent<loom::CanvasGroup>();
        // The group is added only on opening and then stays; closing without one has nothing to
        // undo.
        if (!group && open) group = container->AddComponent<loom::CanvasGroup>();
        if (group) {
            group->SetAlpha(open ? 0.25f : 1.0f);
            group->SetInteractable(!open);
        }
    }

    const loom::MaterialPtr& panel = open ? uiInverseMaterial : uiNormalMaterial;
    const loom::MaterialPtr& text = open ? uiTextNormalMaterial : uiTextInverseMaterial;
    // A material that is not assigned leaves the graphics as they are.
    if (panel) {
        if (loom::Image* p = _superHintPanel.Get()) p->SetMaterial(panel);
        if (loom::Image* p = _superHintsNumberPanel.Get()) p->SetMaterial(panel);
    }
    if (text)
        if (loom::Text* t = _specialHintsText.Get()) t->SetMaterial(text);

    if (Toolbox* toolbox = Toolbox::Instance())
        if (CoinCounter* coins = toolbox->coinsBlockUIController.Get()) {
            if (open) coins->ColorInverse();
            else coins->ColorNormal();
        }
    if (loom::Button* coinsButton = _coinsBTN.Get()) coinsButton->SetInteractable(!open);
    SetActive(_menuButton.Get(), !open);
    SetActive(_backButton.Get(), !open);
}

bool SuperHintPopupController::CanCheckForHint() const {
    // The current numbers are already reduced by the cells checked so far, so this asks whether
    // one more can be paid for on top of them.
    return WordsLayout::CanCheckOneMore(_currentSpecialHintsNumber, _currentCoinsNumber, PriceFactor(),
                                        StatePersister::HintSuperPrice());
}

// Counted from the cells each time, so there is no separate counter to keep in step with them.
int SuperHintPopupController::GetSelectedFramesNumber() const {
    int n = 0;
    for (const EmptyFrameUIController* cell : emptyFrames_)
        if (cell && cell->CheckedForHint()) ++n;
    return n;
}

bool SuperHintPopupController::ConfirmShown() const {
    // An assigned interface button decides by its own flag. Otherwise the picker's flag does, and
    // for the drawn button that turns true only when it has finished growing.
    if (const BigButtonAnimationController* button = _confirmButton.Get()) return button->opened;
    return ownConfirmOpened_;
}

void SuperHintPopupController::SelectionChanged() {
    const int n = GetSelectedFramesNumber();
    // Acts only on a change between none and some, so checking a further cell leaves a shown
    // button alone. If the last cell is unchecked while the drawn button still grows, the end of
    // its growth closes it.
    if (n > 0 && !ConfirmShown()) OpenConfirm();
    else if (n == 0 && ConfirmShown()) CloseConfirm(nullptr);
    StatePersister* sp = State();
    // Priced from the stored balances and the whole selection, not from the current fields: those
    // already have earlier picks taken off, and each call would charge them again.
    const WordsLayout::SuperHintPick pick = WordsLayout::PriceSuperHintPick(
        n, sp ? sp->SpecialHints() : 0, sp ? sp->AllCoins() : 0, PriceFactor(), StatePersister::HintSuperPrice());
    // These are the amounts that would remain; the stored balances are not touched.
    _currentSpecialHintsNumber = pick.specialHintsLeft;
    _currentCoinsNumber = pick.coinsLeft;
    numberPanel_ = pick.showNumberPanel;
    coinPanel_ = pick.showCoinPanel;
    ShowNumbers(_currentCoinsNumber, _currentSpecialHintsNumber);
}

void SuperHintPopupController::ShowNumbers(int coins, int specialHints) {
    const std::string coinsText = std::to_string(coins);
    const std::string hintsText = std::to_string(specialHints);
    if (loom::Text* t = _coinsNumberText.Get()) t->SetText(coinsText);
    if (loom::Text* t = _specialHintsText.Get()) t->SetText(hintsText);
    if (coinsLabel_) coinsLabel_->SetText(coinsText);
    if (hintsLabel_) hintsLabel_->SetText(hintsText);
    // coinPanel_ switches _superHintPanel, while numberPanel_ switches the parent of the hints
    // text, so whatever else sits in that parent goes with it.
    SetActive(_superHintPanel.Get(), coinPanel_);
    if (loom::Text* t = _specialHintsText.Get())
        if (loom::SceneObject* panel = t->Owner().Parent()) panel->SetActive(numberPanel_);
    // The chip's coin reads full while the coins pay for the pick, faint while special hints do.
    if (coinIcon_) coinIcon_->GetTransform().SetLocalScale(coinPanel_ ? loom::Vec3{1.15f, 1.15f, 1} : loom::Vec3{0.85f, 0.85f, 1});
}

void SuperHintPopupController::OpenConfirm() {
    if (BigButtonAnimationController* button = _confirmButton.Get()) {
        button->OpenWithAnimation();
        return;
    }
    if (!confirm_) {
        ownConfirmOpened_ = true;  // the interface's own button shows at once
        return;
    }
    loom::Transform& t = confirm_->GetTransform();
    // Stops a shrink still under way, whose end would deactivate the button just opened.
    loom::Tweens::KillTweensOf(&t);
    confirm_->SetActive(true);
    loom::Handle<SuperHintPopupController> self(this);
    // OutBack goes a little past full size and settles back to 1.
    loom::Tw::Scale(&t, 1.0f, kConfirmOpenTime).SetEase(loom::Ease::OutBack).OnComplete([self] {
        SuperHintPopupController* picker = self.Get();
        if (!picker) return;
        picker->ownConfirmOpened_ = true;
        // Every cell was unchecked while the button grew: it goes again.
        if (picker->GetSelectedFramesNumber() == 0 && !picker->_closing) picker->CloseConfirm(nullptr);
    });
}

void SuperHintPopupController::CloseConfirm(std::function<void()> then) {
    if (BigButtonAnimationController* button = _confirmButton.Get()) {
        button->CloseWithAnimation(std::move(then));
        return;
    }
    // Cleared before the shrink starts, so a cell checked meanwhile finds the button closed and
    // opens it again.
    ownConfirmOpened_ = false;
    if (!confirm_) {
        // With nothing to shrink the next step runs at once, so that the closing begun by Hide
        // still goes on.
        if (then) then();
        return;
    }
    loom::Transform& t = confirm_->GetTransform();
    loom::Tweens::KillTweensOf(&t);
    // The callback needs only the button's object, so it holds that rather than the picker.
    loom::Handle<loom::SceneObject> object(confirm_);
    loom::Tw::Scale(&t, 0.0f, kConfirmCloseTime).SetEase(loom::Ease::InBack).OnComplete([object, then] {
        if (loom::SceneObject* o = object.Get()) o->SetActive(false);
        if (then) then();
    });
}

void SuperHintPopupController::TriggerDisappear() {
    // An inactive object's animator does not advance and would never raise the closing event, so
    // Closing is then called directly.
    if (loom::Animator* animator = _animator.Get(); animator && Owner().ActiveInHierarchy())
        animator->SetTrigger(kDisappearTrigger);
    else
        Closing();
}

void SuperHintPopupController::Hide() {
    // A second press on close during the animation changes nothing.
    if (_closing) return;
    _closing = true;
    StatePersister* sp = State();
    const int specialHints = sp ? sp->SpecialHints() : 0;
    // Shows the stored balances again instead of the preview for the selection: with 3 special
    // hints left the number panel shows, with 0 the coin panel.
    coinPanel_ = specialHints <= 0;
    numberPanel_ = specialHints > 0;
    ShowNumbers(sp ? sp->AllCoins() : 0, specialHints);
    if (!ConfirmShown()) {
        TriggerDisappear();
        return;
    }
    loom::Handle<SuperHintPopupController> self(this);
    // The fade waits until the button has gone, so the two run one after the other.
    CloseConfirm([self] {
        if (SuperHintPopupController* picker = self.Get()) picker->TriggerDisappear();
    });
}

void SuperHintPopupController::CloseButtonPressed() {
    if (Toolbox* toolbox = Toolbox::Instance())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlayButtonSound();
    Hide();
}

void SuperHintPopupController::ConfirmButtonPressed() {
    // Nothing to confirm without a checked cell, and nothing is accepted once closing has begun.
    if (_closing || GetSelectedFramesNumber() == 0) return;
    if (Toolbox* toolbox = Toolbox::Instance())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlayButtonSound();
    // Spending the hints and opening the cells is left to the listeners; the picker itself stays
    // open until Hide is called.
    onConfirm.Raise();
}

void SuperHintPopupController::Closing() {
    // OnEnable clears the flag, so an event from an earlier closing cannot shut a picker that has
    // been opened again.
    if (!_closing) return;
    _closing = false;
    // This leads to OnDisable, which gives back the cells and the interface.
    Owner().SetActive(false);
}
