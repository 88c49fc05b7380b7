#pragma once

// An interface image: a sprite, or a procedural shape (rounded rectangle, circle, ring, star), in one
// colour, optionally nine-sliced or partly filled (horizontal, vertical or radial fill).

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace loom {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    // A procedural shape drawn when no sprite is set (radius and border in canvas units).
    void SetShape(ShapeKind kind, float cornerRadius = 0, float border = 0);
    ShapeKind Shape() const { return shape_; }
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r; }
    float Border() const { return border_; }
    void SetBorder(float b) { border_ = b; }

    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    void Draw(RenderContext& context) override;
    Vec2 PreferredSize() const override;

private:
    SpritePtr sprite_;
    ShapeKind shape_ = ShapeKind::Rectangle;
    float cornerRadius_ = 0, border_ = 0;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 2;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace loom
