/*
 * Draws an image as textured quads when it has a sprite, and as a procedural shape otherwise. Draw
 * takes the rectangle, final colour and fill once, then follows one of the two paths, each with
 * its own material overrides. Both paths append to the context's draw list, so later additions
 * cover earlier ones.
 */
#include "engine/ui/Image.h"

#include "engine/render/RenderContext.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace loom {

void Image::SetShape(ShapeKind kind, float cornerRadius, float border) {
    shape_ = kind;
    cornerRadius_ = cornerRadius;
    border_ = border;
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = Rect()) {
        rt->SetSizeWithCurrentAnchors(Axis::Horizontal, sprite_->NativeSize().x);
        rt->SetSizeWithCurrentAnchors(Axis::Vertical, sprite_->NativeSize().y);
    }
}

Vec2 Image::PreferredSize() const { return sprite_ ? sprite_->NativeSize() : Vec2{-1, -1}; }

void Image::Draw(RenderContext& ctx) {
    RectTransform* rt = Rect();
    if (!rt) return;
    loom::Rect r = rt->GetRect();
    Color c = FinalColor(ctx);
    if (c.a <= 0.001f) return;
    Mat2x3 m = ctx.worldToScreen * ToMat2x3(rt->WorldMatrix());
    FillSpec fill;
    if (type_ == ImageType::Filled) fill = {fillMethod_, fillAmount_, fillOrigin_, fillClockwise_};
    if (sprite_) {
        Vec2 native = sprite_->NativeSize();
        if (preserveAspect_ && native.x > 0 && native.y > 0) {
            // The smaller ratio makes the whole sprite fit, and the rest is split evenly. A 50x50
            // sprite in a 200x100 rectangle gets k = 2, so it is drawn 100x100 and starts 50 units
            // in from the left.
            float k = std::min(r.width / native.x, r.height / native.y);
            Vec2 size = native * k;
            r = loom::Rect{r.x + (r.width - size.x) / 2, r.y + (r.height - size.y) / 2, size.x, size.y};
        }
        // Borders stay empty unless the image is sliced and its sprite has slices, so otherwise
        // the whole picture stretches.
        Borders sb, db;
        if (type_ == ImageType::Sliced && sprite_->Sliced()) {
            sb = {sprite_->borderLeft, sprite_->borderBottom, sprite_->borderRight, sprite_->borderTop};
            db = sb;
        }
        // Material looks: "_MaskOffset" reveals the picture from the left; "_SecondTex" with "_Blend"
        // cross-fades to a second picture ("_FirstTex", when set, replaces the image's own).
        const Sprite* first = sprite_.get();
        // These own the material's textures while the raw pointer `first` may refer to one of
        // them.
        SpritePtr firstOverride, second;
        float blend = 0;
        if (material_) {
            if (material_->HasFloat("_MaskOffset") && fill.method == FillMethod::None)
                fill = {FillMethod::Horizontal, Clamp01(material_->GetFloat("_MaskOffset")), 0, true};
            firstOverride = material_->GetTexture("_FirstTex");
            if (firstOverride) first = firstOverride.get();
            second = material_->GetTexture("_SecondTex");
            blend = Clamp01(material_->GetFloat("_Blend", 0));
        }
        // During a cross-fade the first picture keeps its full alpha and the second is laid over
        // it with its alpha scaled by the blend. At a blend of 1 the first is left out.
        if (!second || blend < 1) ctx.list.AddImage(first->TextureFor(ctx.device), first->Region(), sb, m, r, db, c, fill);
        if (second && blend > 0) {
            Color c2 = c;
            c2.a *= blend;
            ctx.list.AddImage(second->TextureFor(ctx.device), second->Region(), {}, m, r, {}, c2, fill);
        }
        return;
    }
    Color fillColor = c;
    if (material_) {
        if (material_->HasColor("_FillColor")) {
            // The material's fill colour replaces the image's own RGB but keeps the tint, so
            // button looks still show. Its alpha multiplies the final alpha, which keeps inherited
            // fades working.
            Color f = material_->GetColor("_FillColor");
            fillColor = Color(f.r * tint_.r, f.g * tint_.g, f.b * tint_.b, c.a * f.a);
        }
        fillColor.a *= material_->GetFloat("_FillFade", 1);
    }
    ctx.device.AddShape(ctx.list, shape_, m, r, cornerRadius_, border_, fillColor, fill);
    // Added after the fill so that the border lies on top. Its alpha follows the image's final
    // alpha, not the fill's own fade.
    if (material_ && material_->HasColor("_BorderColor")) {
        float bw = material_->GetFloat("_BorderWidth", 6);
        Color bc = material_->GetColor("_BorderColor") * tint_;
        bc.a *= c.a;
        ctx.device.AddShape(ctx.list, shape_, m, r, cornerRadius_, bw, bc, fill);
    }
}

}  // namespace loom
