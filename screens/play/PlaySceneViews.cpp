/*
 * Copies the state held by the play scene's controllers onto their widgets once a frame. Data
 * flows one way: the views read the controllers through const pointers and keep only animation
 * progress and the last state they showed. A view whose controller handle no longer resolves does
 * nothing that frame. The two popup views rely on OnEnable to reset their memory, because closing
 * leaves the content faded and shrunk. The background decorations are kept parallel to the
 * controller's object list and are torn down when the kind changes or the view is disabled.
 */
#include "screens/play/PlaySceneViews.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/os/Random.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "screens/play/MainSceneButtonManager.h"
#include "screens/play/PlayWidgets.h"
#include "screens/popups/ExtraPopupController.h"
#include "screens/popups/WinBGObjectsController.h"
#include "screens/popups/WinPopupController.h"

namespace {

// Compares first, so calling this every frame touches the object only on a real change. A handle
// that no longer resolves is skipped, which makes every widget optional.
void SetActive(const loom::Handle<loom::SceneObject>& object, bool active) {
    if (loom::SceneObject* o = object.Get(); o && o->ActiveSelf() != active) o->SetActive(active);
}

// Writes only when the string differs, so an unchanged caption is not set again each frame.
void SetText(const loom::Handle<loom::Text>& text, const std::string& value) {
    if (loom::Text* t = text.Get(); t && t->GetText() != value) t->SetText(value);
}

// Unlike the two setters above, this one writes on every call without comparing.
void SetFill(const loom::Handle<loom::Image>& image, float value) {
    if (loom::Image* i = image.Get()) i->SetFillAmount(value);
}

// Scales x and y together and leaves z at 1; a null object is accepted.
void SetScale(loom::SceneObject* object, float scale) {
    if (object) object->GetTransform().SetLocalScale({scale, scale, 1});
}

// The decorations' colours: bright on both looks.
constexpr std::array<std::uint32_t, 6> kDecorColors{0xE4572E, 0x29A3A3, 0xF3A712, 0x7B5EA7, 0x3F88C5, 0xE86A92};

// Wraps around the six colours, so any non-negative index works: index 7 gives 7 % 6 = 1, the
// second colour.
loom::Color DecorColor(int index) {
    return loom::Color::FromHex(kDecorColors[static_cast<std::size_t>(index) % kDecorColors.size()]);
}

using PlayWidgets::Shape;

}  // namespace

// ---- Buttons ------------------------------------------------------------------------------------

void PlayButtonsView::LateUpdate() {
    const MainSceneButtonManager* b = buttons.Get();
    if (!b) return;
    // The caption is hidden through its alpha instead of being deactivated, so the object stays
    // active and red, green and blue are kept.
    if (loom::Text* level = levelText.Get()) {
        SetText(levelText, b->LevelCaption());
        loom::Color c = level->GetColor();
        c.a = b->LevelCaptionShown() ? 1.0f : 0.0f;
        level->SetColor(c);
    }
    // Each badge and price follows its own flag, and the texts below are refreshed even while
    // their holder is hidden, so they are right when it appears.
    SetActive(hintsBadge, b->HintsBadgeShown());
    SetActive(hintsSuperBadge, b->HintsSuperBadgeShown());
    SetActive(hintsPrice, b->HintsPriceShown());
    SetActive(hintsSuperPrice, b->HintsSuperPriceShown());
    SetText(hintsNumber, b->HintsNumberText());
    SetText(hintsSuperNumber, b->HintsSuperNumberText());
    SetText(hintsCost, b->HintsCostText());
    SetText(hintsSuperCost, b->HintsSuperCostText());
    // The alpha drives three things: the colour, whether presses are caught (above 0.01) and
    // whether the object is active (above 0.001). At 0.005 the fader is still active but already
    // lets presses through.
    if (loom::Image* f = fader.Get()) {
        loom::Color c = f->GetColor();
        c.a = b->FaderAlpha();
        f->SetColor(c);
        // The fader takes the presses only while it covers the buttons.
        f->SetRaycastTarget(c.a > 0.01f);
        if (f->Owner().ActiveSelf() != (c.a > 0.001f)) f->Owner().SetActive(c.a > 0.001f);
    }
    // The button is dimmed through its CanvasGroup, which covers its children too; without that
    // component nothing changes.
    if (loom::SceneObject* shuffle = shuffleButton.Get()) {
        if (auto* g = shuffle->GetComponent<loom::CanvasGroup>()) g->SetAlpha(b->ShuffleInteractable() ? 1.0f : 0.45f);
    }
    // Every bounced object gets the same scale each frame, so a scale set on one of them elsewhere
    // is overwritten here.
    for (const auto& h : bounced) SetScale(h.Get(), b->ButtonsScale());
}

// ---- Win popup ----------------------------------------------------------------------------------

void WinPopupView::OnEnable() {
    // Clearing the flags and hiding the three big buttons go together: Sync acts only on a
    // difference, so a button that is shown right away counts as a change and plays its opening
    // again.
    next_ = claim_ = ok_ = false;
    closing_ = 0;
    chestPop_ = 0;
    for (auto* b : {nextButton.Get(), claimButton.Get(), dailyOkButton.Get()})
        if (b) b->Owner().SetActive(false);
    // Undoes what the "Disappear" step left behind, alpha 0 and scale 0.9, so that a reopened
    // popup is visible.
    if (loom::CanvasGroup* g = content.Get()) g->SetAlpha(1);
    if (content) SetScale(&content->Owner(), 1);
}

// Turns a level into an edge: the animation starts only in the frame where shown differs from was.
// A null button returns before was is updated, so the change stays pending until the button
// exists.
void WinPopupView::Sync(BigButtonAnimationController* button, bool shown, bool& was) {
    if (!button || shown == was) return;
    was = shown;
    if (shown) {
        // The object was deactivated by OnEnable or by the last close, so it has to be active
        // before the opening animation starts.
        button->Owner().SetActive(true);
        button->OpenWithAnimation(nullptr, true, 1);
    } else {
        // The callback may run after the popup has been destroyed, so it holds a handle and
        // resolves it then instead of keeping the raw pointer.
        loom::Handle<loom::SceneObject> owner(&button->Owner());
        button->CloseWithAnimation([owner] {
            if (loom::SceneObject* o = owner.Get()) o->SetActive(false);
        }, true, 2);
    }
}

void WinPopupView::LateUpdate() {
    const WinPopupController* p = popup.Get();
    if (!p) return;
    const float dt = loom::Time::DeltaTime();
    SetText(caption, p->Caption());
    SetText(subCaption, p->SubCaption());
    SetText(cheerUp, p->CheerUpWord());
    SetText(chestCount, p->ChestCountText());
    SetText(chestAmount, p->ChestAmountText());
    // The plus sign is put in front whatever the value is: 25 becomes "+25".
    std::string daily = std::to_string(p->DailyCoinsParam());
    daily.insert(daily.begin(), '+');
    SetText(dailyAmount, daily);
    SetText(shareText, p->ShareRewardText());
    SetFill(fillBar, p->ChestFill());
    SetFill(x2Bar, p->X2Fill());
    SetActive(x2Holder, p->X2BarShown());
    SetActive(chestContainer, p->ChestContainerShown());
    SetActive(dailyContainer, p->DailyContainerShown());
    SetActive(shareButton, p->ShareShown());
    if (loom::SceneObject* share = shareButton.Get())
        if (auto* g = share->GetComponent<loom::CanvasGroup>()) g->SetAlpha(p->ShareInteractable() ? 1.0f : 0.5f);

    // The chest pops up when it appears.
    SetActive(chestNode, p->ChestNodeShown());
    if (p->ChestNodeShown()) {
        // Progress runs from 0 to 1 in 0.35 seconds and the scale is progress times a bulge that
        // is 1 at both ends. Halfway, s is 1 + 0.25 * 1 * 0.75 = 1.1875, so the scale is about
        // 0.59.
        chestPop_ = std::min(1.0f, chestPop_ + dt / 0.35f);
        const float s = 1.0f + 0.25f * std::sin(chestPop_ * loom::kPi) * (1.0f - chestPop_ * 0.5f);
        if (chestNode) SetScale(chestNode.Get(), chestPop_ < 1 ? chestPop_ * s : 1.0f);
    } else {
        // Hiding the chest rewinds the pop, so the next appearance starts from small again.
        chestPop_ = 0;
    }

    // Each button has its own flag, passed by reference, so the three open and close
    // independently.
    Sync(nextButton.Get(), p->NextShown(), next_);
    Sync(claimButton.Get(), p->ClaimShown(), claim_);
    Sync(dailyOkButton.Get(), p->DailyOkShown(), ok_);
    // The claim caption can change while the button is on screen, so it is compared each frame and
    // set through the controller that owns the text.
    if (BigButtonAnimationController* claim = claimButton.Get()) {
        if (claim->_buttonText && claim->_buttonText->GetText() != p->ClaimText()) claim->SetButtonText(p->ClaimText());
    }

    // "Disappear": the content shrinks and fades.
    if (p->LastTrigger() == "Disappear") {
        // Takes 0.5 seconds and then holds at 1: the content ends transparent at scale 0.9 until
        // OnEnable restores it.
        closing_ = std::min(1.0f, closing_ + dt / 0.5f);
        if (loom::CanvasGroup* g = content.Get()) {
            g->SetAlpha(1.0f - closing_);
            SetScale(&g->Owner(), 1.0f - 0.1f * closing_);
        }
    }
    UpdateConfetti(p->ConfettiShown());
}

void WinPopupView::UpdateConfetti(bool shown) {
    // The confetti falls while its object is active.
    SetActive(confetti, shown);
}

// ---- Extra-words popup ----------------------------------------------------------------------------

void ExtraPopupView::OnEnable() {
    // Rewinds the closing fade so the next opening starts at full alpha and scale.
    closing_ = false;
    closeTime_ = 0;
    if (loom::CanvasGroup* g = content.Get()) {
        g->SetAlpha(1);
        SetScale(&g->Owner(), 1);
    }
    // The collect button opens with the popup itself, not from a flag as in the win popup;
    // LateUpdate decides only whether it can be pressed.
    if (BigButtonAnimationController* collect = collectButton.Get()) {
        collect->Owner().SetActive(true);
        collect->OpenWithAnimation(nullptr, true, 1);
    }
}

void ExtraPopupView::LateUpdate() {
    const ExtraPopupController* p = popup.Get();
    if (!p) return;
    SetText(kolvoText, p->KolvoText());
    SetText(videoBonusText, p->VideoBonusText());
    SetText(sharingBonusText, p->SharingBonusText());
    SetFill(progress, p->Progress());
    SetActive(videoButton, p->VideoButtonShown());
    SetActive(sharingButton, p->SharingButtonShown());
    // Disabled and enabled are opposites, so equal values mean the button is out of step: disabled
    // true with enabled true calls SetDisabled(false). Otherwise nothing is written.
    if (BigButtonAnimationController* collect = collectButton.Get())
        if (collect->Disabled() == p->CollectEnabled()) collect->SetDisabled(!p->CollectEnabled());
    // The flag latches, so the button's close animation starts once although Closing may stay true
    // for many frames.
    if (p->Closing() && !closing_) {
        closing_ = true;
        if (BigButtonAnimationController* collect = collectButton.Get()) collect->CloseWithAnimation(nullptr, true, 2);
    }
    if (closing_) {
        // The fade lasts exactly the controller's own kDisappearTime, so changing that constant
        // keeps both in step.
        closeTime_ = std::min(1.0f, closeTime_ + loom::Time::DeltaTime() / ExtraPopupController::kDisappearTime);
        if (loom::CanvasGroup* g = content.Get()) {
            g->SetAlpha(1.0f - closeTime_);
            SetScale(&g->Owner(), 1.0f - 0.1f * closeTime_);
        }
    }
}

void FirstExtraWordView::LateUpdate() {
    if (const MainSceneButtonManager* b = buttons.Get()) SetText(word, b->FirstTimeExtraWord());
}

// ---- Win background decorations ------------------------------------------------------------------

loom::SceneObject* WinBGObjectsView::MakeObject(int kind, int index) {
    // All parts are children of one 160 by 160 root, so LateUpdate can move, turn and scale the
    // whole decoration at once.
    loom::SceneObject* o = loom::Widgets::CreateElement(&Owner(), "Decoration", {160, 160});
    const loom::Color c = DecorColor(index);
    switch (kind) {
        case WinBGObjectsController::Balloon:
            Shape(o, "String", {4, 110}, loom::Theme::GrayDark(), loom::ShapeKind::Rectangle, {0, -110});
            Shape(o, "Knot", {22, 18}, c, loom::ShapeKind::Ellipse, {0, -56});
            Shape(o, "Body", {110, 136}, c, loom::ShapeKind::Ellipse, {0, 10});
            Shape(o, "Shine", {22, 40}, loom::Color::White().WithAlpha(0.55f), loom::ShapeKind::Ellipse, {-26, 34});
            break;
        case WinBGObjectsController::Butterfly:
            Shape(o, "WingTopLeft", {70, 84}, c, loom::ShapeKind::Ellipse, {-36, 22});
            Shape(o, "WingTopRight", {70, 84}, c, loom::ShapeKind::Ellipse, {36, 22});
            // The lower wings use the colour two places further on, so they always differ from the
            // upper ones.
            Shape(o, "WingLowLeft", {50, 56}, DecorColor(index + 2), loom::ShapeKind::Ellipse, {-28, -34});
            Shape(o, "WingLowRight", {50, 56}, DecorColor(index + 2), loom::ShapeKind::Ellipse, {28, -34});
            Shape(o, "Body", {16, 110}, loom::Theme::DarkColor(), loom::ShapeKind::RoundedRectangle, {0, 0}, 8);
            break;
        case WinBGObjectsController::Fish:
            // The fish is drawn facing right, tail at x -62 and eye at x 36; the mirroring in
            // LateUpdate depends on that.
            Shape(o, "Tail", {60, 70}, DecorColor(index + 1), loom::ShapeKind::Ellipse, {-62, 0});
            Shape(o, "Body", {130, 78}, c, loom::ShapeKind::Ellipse, {0, 0});
            Shape(o, "Eye", {16, 16}, loom::Color::White(), loom::ShapeKind::Ellipse, {36, 10});
            Shape(o, "Pupil", {8, 8}, loom::Theme::DarkColor(), loom::ShapeKind::Ellipse, {38, 10});
            break;
        // Draws the flower, and also stands in for any kind without a case of its own.
        default:
            Shape(o, "Stem", {8, 90}, loom::Color::FromHex(0x4E9F3D), loom::ShapeKind::Rectangle, {0, -60});
            Shape(o, "Petals", {120, 120}, c, loom::ShapeKind::Star, {0, 0});
            Shape(o, "Centre", {44, 44}, loom::Color::FromHex(0xF3D250), loom::ShapeKind::Ellipse, {0, 0});
            break;
    }
    // LateUpdate fades the decoration through this group, so all its shapes share one alpha.
    o->AddComponent<loom::CanvasGroup>();
    return o;
}

// The list is emptied as well as the objects destroyed, since its size tells LateUpdate how many
// decorations still have to be made.
void WinBGObjectsView::Clear() {
    for (const auto& h : objects_)
        if (loom::SceneObject* o = h.Get()) loom::Destroy(o);
    objects_.clear();
}

// Nothing survives a disable; the next LateUpdate builds the decorations again from an empty list.
void WinBGObjectsView::OnDisable() { Clear(); }

void WinBGObjectsView::LateUpdate() {
    const WinBGObjectsController* c = controller.Get();
    if (!c) return;
    // Shapes belong to one kind, so a new kind discards them all. This must come before the
    // growing loop, which draws with kind_.
    if (c->ObjectsType() != kind_) {
        Clear();
        kind_ = c->ObjectsType();
    }
    const auto& objects = c->Objects();
    // Surplus decorations go from the back, so the remaining ones keep their index and therefore
    // their colour.
    while (objects_.size() > objects.size()) {
        if (loom::SceneObject* o = objects_.back().Get()) loom::Destroy(o);
        objects_.pop_back();
    }
    while (objects_.size() < objects.size())
        objects_.emplace_back(MakeObject(kind_, static_cast<int>(objects_.size())));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        loom::SceneObject* o = objects_[i].Get();
        // A decoration destroyed elsewhere keeps its slot, so the later entries still match the
        // controller's list.
        if (!o) continue;
        const WinBGObjectsController::FlyingObject& f = objects[i];
        if (o->ActiveSelf() != f.shown) o->SetActive(f.shown);
        o->TransformAs<loom::RectTransform>()->SetAnchoredPosition(f.position);
        float scale = 1;
        float angle = f.angle;
        switch (kind_) {
            // The scale swings between 0.8 and 1, and adding the index shifts the phase so that
            // the butterflies do not beat in unison.
            case WinBGObjectsController::Butterfly:
                // Wings beat while the butterfly flies.
                scale = 0.8f + 0.2f * std::abs(std::sin(f.elapsed * 9.0f + static_cast<float>(i)));
                break;
            case WinBGObjectsController::Fish:
                if (f.to.x < f.from.x) angle = 180;  // swims leftwards
                break;
            // Invisible while waiting, grows for 0.4 seconds, holds, then shrinks from 1.6 to 2.0
            // seconds. At 0.2 the scale is 0.5, at 1.0 it is 1, and at 1.8 it is 0.5 again.
            case WinBGObjectsController::Flower:
                scale = f.wait > 0 ? 0.0f : std::min(1.0f, f.elapsed / 0.4f) * (f.elapsed > 1.6f ? std::max(0.0f, (2.0f - f.elapsed) / 0.4f) : 1.0f);
                break;
            default: break;
        }
        o->GetTransform().SetLocalRotationZ(angle);
        // Turning by 180 degrees alone would leave the fish upside down, so y is negated too: the
        // eye at (36, 10) lands at (-36, 10), still above the middle.
        o->GetTransform().SetLocalScale({scale, angle == 180 ? -scale : scale, 1});
        if (auto* g = o->GetComponent<loom::CanvasGroup>()) g->SetAlpha(f.alpha);
    }
}
