#pragma once

// A pressable control: raises OnClick when pressed and released over it while interactable (its own
// flag and every canvas group above it). Tints its target graphic for the normal, pressed and disabled
// looks. Derived buttons override the pointer handlers and call the base versions.

#include "engine/math/Math.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace loom {

class Graphic;

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = Color::White();
    Color pressed = Color(0.85f, 0.85f, 0.85f, 1);
    Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float multiplier = 1;
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable and not under a non-interactable canvas group.
    bool IsInteractable() const;
    Event<>& OnClick() { return onClick_; }

    bool TintTransition() const { return tint_; }
    void SetTintTransition(bool on) { tint_ = on; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(ColorBlock c) { colors_ = c; Refresh(); }
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { target_ = g; Refresh(); }
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    // Raises OnClick as a press would (when interactable).
    void Press();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    bool interactable_ = true, tint_ = true, pressed_ = false, inside_ = false;
    ColorBlock colors_;
    Handle<Graphic> target_;
    Event<> onClick_;
};

}  // namespace loom
