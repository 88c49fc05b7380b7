/*
 * Turns pointer events into a pressed state, a tint on the target graphic and a click
 * notification. Changes of pressed or interactable state end in Refresh, which picks the tint
 * anew, while clicks go through Press, which checks the button's state before raising onClick_.
 */
#include "engine/ui/Button.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace loom {

Graphic* Button::TargetGraphic() const {
    if (target_) return target_.Get();
    return Owner().GetComponent<Graphic>();
}

void Button::SetInteractable(bool v) {
    interactable_ = v;
    // Otherwise the button could still look pressed when made interactable again.
    if (!v) pressed_ = false;
    Refresh();
}

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    // The walk starts at the button's own object; one enabled, non-interactable group anywhere up
    // to the root blocks it.
    for (SceneObject* o = &Owner(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->Interactable()) return false;
    return true;
}

void Button::Refresh() {
    Graphic* g = TargetGraphic();
    if (!g || !tint_) return;
    // Disabled takes precedence over pressed. The multiplier scales brightness but leaves alpha
    // alone.
    Color c = !IsInteractable() ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal;
    g->SetTint({c.r * colors_.multiplier, c.g * colors_.multiplier, c.b * colors_.multiplier, c.a});
}

void Button::OnEnable() { Refresh(); }
void Button::OnDisable() {
    pressed_ = false;
    inside_ = false;
    Refresh();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    Refresh();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    Refresh();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnPointerEnter(PointerEventData&) { inside_ = true; }

void Button::OnPointerExit(PointerEventData&) {
    inside_ = false;
    pressed_ = false;
    Refresh();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Raise();
}

}  // namespace loom
