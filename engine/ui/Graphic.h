#pragma once

// Base of drawn interface elements (images, texts): a colour, an optional material, a tint that button
// transitions set, and whether pointer raycasts stop on it. Its object needs a RectTransform.

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"

namespace loom {

class RectTransform;
class Canvas;
struct RenderContext;

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // Multiplied into the colour (button transitions).
    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    const MaterialPtr& GetMaterial() const { return material_; }
    void SetMaterial(MaterialPtr m) { material_ = std::move(m); }

    RectTransform* Rect() const;
    Canvas* GetCanvas() const;  // nearest canvas above (cached)

    // Does the element cover this interface world point (screen pixels, y up)?
    virtual bool Raycast(Vec2 worldPoint) const;
    virtual void Draw(RenderContext& context) = 0;
    // Preferred size in canvas units for layouts; negative components: no preference.
    virtual Vec2 PreferredSize() const { return {-1, -1}; }

protected:
    // colour x tint x material "_Color", alpha x inherited fade x material "_Fade".
    Color FinalColor(const RenderContext& context) const;

    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    MaterialPtr material_;
    mutable Canvas* canvas_ = nullptr;
};

// Fades, and blocks or lets through pointer input for, a whole subtree.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Clamp01(a); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

private:
    float alpha_ = 1;
    bool interactable_ = true, blocksRaycasts_ = true;
};

}  // namespace loom
