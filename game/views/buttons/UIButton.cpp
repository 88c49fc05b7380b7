/*
 * Scales a button's parts down on press and back to 1 on release or when the pointer leaves. A
 * routine can play the same two moves by itself, and a press on a non-interactable button can
 * shake the parts instead. Each effect first kills the part's running tweens, so they replace one
 * another.
 */
#include "game/views/buttons/UIButton.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"

void UIButton::Awake() {
    if (animIfDisabled) Variables();
}

void UIButton::Variables() {
    objectsPos.clear();
    // A null part still gets an entry, because AnimDisabledObjects matches positions to parts by
    // index.
    for (const auto& o : objectsToScale) objectsPos.push_back(o ? o->AnchoredPosition() : loom::Vec2{});
}

void UIButton::OnEnable() {
    loom::Button::OnEnable();
    buttonPressed = false;
    autoAnimChecking = false;
    if (!autoAnim) return;
    for (const auto& o : objectsToScale)
        if (o) o->SetLocalScale({1, 1, 0});
    if (!IsRoutineRunning(autoAnimRoutine_)) autoAnimRoutine_ = StartRoutine(AutoAnim());
}

loom::Routine UIButton::AutoAnim() {
    autoAnimChecking = true;
    co_await loom::WaitSeconds{1};
    while (autoAnimChecking) {
        // No nudge begins while the player holds the button, as its release would spring the parts
        // back.
        if (!buttonPressed) {
            PressObjects();
            co_await loom::WaitSeconds{0.2f};
            ReleaseObjects();
        }
        co_await loom::WaitSeconds{2};
    }
}

void UIButton::OnPointerDown(loom::PointerEventData& e) {
    loom::Button::OnPointerDown(e);
    if (IsInteractable()) {
        PressObjects();
        buttonPressed = true;
    } else if (animIfDisabled) {
        AnimDisabledObjects();
    }
}

void UIButton::OnPointerUp(loom::PointerEventData& e) {
    loom::Button::OnPointerUp(e);
    ReleaseObjects();
    buttonPressed = false;
}

void UIButton::OnPointerExit(loom::PointerEventData& e) {
    loom::Button::OnPointerExit(e);
    ReleaseObjects();
    buttonPressed = false;
}

void UIButton::PressObjects() {
    for (const auto& o : objectsToScale) {
        if (!o) continue;
        loom::Tweens::KillTweensOf(o.Get());
        loom::Tw::Scale(o.Get(), scaleOffset, 0.1f);
    }
}

void UIButton::ReleaseObjects() {
    for (const auto& o : objectsToScale) {
        if (!o) continue;
        loom::Tweens::KillTweensOf(o.Get());
        loom::Tw::Scale(o.Get(), 1.0f, 0.4f).SetEase(easeType, 2);
    }
}

void UIButton::AnimDisabledObjects() {
    for (std::size_t i = 0; i < objectsToScale.size(); ++i) {
        loom::RectTransform* o = objectsToScale[i].Get();
        if (!o) continue;
        loom::Tweens::KillTweensOf(o);
        // A shake cut short leaves the part off its place; without this reset, repeated presses
        // would make it drift.
        if (i < objectsPos.size()) o->SetAnchoredPosition(objectsPos[i]);
        loom::Tw::PunchAnchorPos(o, {10, 0}, 1, 5, 1);
    }
}
