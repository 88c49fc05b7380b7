/*
 * Turns world components into draw-list entries and steps the particles. A Render call combines
 * the component's colour with its material and the context's alpha, then adds images, shapes, text
 * or triangles to ctx.list, placed through worldToScreen. Lines convert their points to drawing
 * pixels first and build their own triangles; the others hand over local rectangles with a matrix.
 * Particles change in Simulate, which Update runs with the frame's delta time, and Render just
 * reads them.
 */
#include "engine/render/Renderers.h"

#include "engine/render/RenderContext.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>

namespace loom {

Color Renderer2D::ApplyMaterial(Color c) const {
    if (!material_) return c;
    // The fill colour replaces red, green and blue outright but multiplies the alpha: 0.5 under a
    // fill alpha of 0.5 ends at 0.25. _Color and _Fade still apply afterwards.
    if (material_->HasColor("_FillColor")) {
        Color f = material_->GetColor("_FillColor");
        c = {f.r, f.g, f.b, c.a * f.a};
    }
    c = c * material_->GetColor("_Color", Color::White());
    c.a *= material_->GetFloat("_Fade", 1);
    return c;
}

// ---------------------------------------------------------------------------------------------- sprite

Vec2 SpriteRenderer::Size() const {
    if (size_.x != 0 || size_.y != 0) return size_;
    return sprite_ ? sprite_->WorldSize() : Vec2{1, 1};
}

void SpriteRenderer::Render(RenderContext& ctx) {
    if (!sprite_) return;
    Color c = ApplyMaterial(color_);
    c.a *= ctx.alpha;
    Vec2 size = Size();
    Rect local{-sprite_->pivot.x * size.x, -sprite_->pivot.y * size.y, size.x, size.y};
    // Starting at the far edge with a negative width mirrors the picture in place: x -1 with width
    // 4 becomes x 3 with width -4, still covering -1 to 3.
    if (flipX_) { local.x += local.width; local.width = -local.width; }
    if (flipY_) { local.y += local.height; local.height = -local.height; }
    Mat2x3 m = ctx.worldToScreen * ToMat2x3(GetTransform().WorldMatrix());
    Borders sb, db;
    // Slicing needs an explicit size. sb holds the borders in texture pixels and db the same
    // borders in world units, so 20 pixels at 100 pixels per unit stay 0.2 units wide at whatever
    // size is set.
    if (sprite_->Sliced() && (size_.x != 0 || size_.y != 0)) {
        sb = {sprite_->borderLeft, sprite_->borderBottom, sprite_->borderRight, sprite_->borderTop};
        float k = 1 / sprite_->pixelsPerUnit;
        db = {sb.left * k, sb.bottom * k, sb.right * k, sb.top * k};
    }
    ctx.list.AddImage(sprite_->TextureFor(ctx.device), sprite_->Region(), sb, m, local, db, c);
}

// ----------------------------------------------------------------------------------------------- shape

void ShapeRenderer::Render(RenderContext& ctx) {
    Color c = ApplyMaterial(color_);
    c.a *= ctx.alpha;
    Mat2x3 m = ctx.worldToScreen * ToMat2x3(GetTransform().WorldMatrix());
    Rect local{-size_.x / 2, -size_.y / 2, size_.x, size_.y};
    ctx.device.AddShape(ctx.list, kind_, m, local, radius_, border_, c);
    if (material_ && material_->HasColor("_BorderColor")) {
        Color bc = material_->GetColor("_BorderColor");
        bc.a *= c.a;
        ctx.device.AddShape(ctx.list, kind_, m, local, radius_, material_->GetFloat("_BorderWidth", 0.05f), bc);
    }
}

// ------------------------------------------------------------------------------------------------ text

void TextMesh::Render(RenderContext& ctx) {
    if (text_.empty()) return;
    Color c = ApplyMaterial(color_);
    c.a *= ctx.alpha;
    if (c.a <= 0.001f) return;
    float ppu = ctx.pixelsPerUnit;
    Vec3 s = GetTransform().LossyScale();
    // Text is laid out in screen-sized pixels and scaled back by upp. Font size 0.5 at 100 pixels
    // per unit and object scale 2 gives scale 200 and a 100-pixel font; upp of 0.005 makes that
    // 0.5 local units again. The 0.01 floor keeps 1 / scale finite for an object scaled to zero.
    float scale = ppu * std::max(0.01f, std::max(std::fabs(s.x), std::fabs(s.y)));
    TextStyle st;
    st.pixelSize = std::max(4, static_cast<int>(std::lround(fontSize_ * scale)));
    st.bold = bold_;
    st.align = HorizontalOf(alignment_);
    float widthPx = width_ * scale;
    block_.Update(text_, st, widthPx, widthPx);
    float upp = 1 / scale;
    Mat2x3 m = ctx.worldToScreen * ToMat2x3(GetTransform().WorldMatrix());
    // A zero-size box around the pivot: the anchor decides which side of it the text lies on.
    Rect local{-width_ / 2, 0, width_, 0};
    block_.Draw(ctx.device, ctx.list, m, local, upp, alignment_, c, Color::Clear());
}

// ------------------------------------------------------------------------------------------------ line

void LineRenderer::SetPosition(std::size_t index, Vec3 p) {
    if (index >= points_.size()) points_.resize(index + 1);
    points_[index] = p;
}

// Widths are multiplied by pixelsPerUnit alone, so the object's own scale moves local points apart
// but does not thicken the line.
void LineRenderer::Render(RenderContext& ctx) {
    if (points_.size() < 2) return;
    std::vector<Vec2> pts;
    pts.reserve(points_.size() + 1);
    Affine2 toWorld = GetTransform().WorldMatrix();
    for (const auto& p : points_) {
        Vec3 w = worldSpace_ ? p : toWorld.Apply(p);
        pts.push_back(ctx.worldToScreen.Apply({w.x, w.y}));
    }
    if (loop_) pts.push_back(pts.front());
    float ppu = ctx.pixelsPerUnit;
    // Cumulative length for width and colour along the line.
    std::vector<float> along(pts.size(), 0);
    for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    float total = std::max(1e-6f, along.back());
    auto colorAt = [&](float t) {
        Color c = ApplyMaterial(gradient_.Evaluate(t));
        c.a *= ctx.alpha;
        return c;
    };
    auto widthAt = [&](float t) { return Lerp(startWidth_, endWidth_, t) * ppu; };
    std::vector<DrawVertex> v;
    std::vector<int> idx;
    const Texture* white = ctx.device.WhitePixel();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Direction: average of the neighbouring segments (a mitre, limited).
        Vec2 dPrev = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : Vec2{};
        Vec2 dNext = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).Normalized() : Vec2{};
        Vec2 d = (dPrev + dNext).Normalized();
        // On a full turn back the two directions cancel out; the next segment's then stands in, or
        // the previous one's where the next has no length.
        if (d.SqrLength() < 1e-8f) d = dNext.SqrLength() > 0 ? dNext : dPrev;
        Vec2 n{-d.y, d.x};
        float t = along[i] / total;
        float half = widthAt(t) / 2;
        float miter = 1;
        if (i > 0 && i + 1 < pts.size()) {
            Vec2 segN{-dNext.y, dNext.x};
            float cosHalf = Vec2::Dot(n, segN);
            // Dividing by the cosine of half the turn keeps the strip's width through a corner: a
            // right angle gives 1 / 0.707, about 1.41. The cap of 2 is reached at a turn of 120
            // degrees and stops sharp corners from growing spikes.
            miter = std::min(2.0f, 1 / std::max(0.3f, std::fabs(cosHalf)));
        }
        Color c = colorAt(t);
        v.push_back(MakeVertex(pts[i] + n * (half * miter), c, 0.5f, 0.5f));
        v.push_back(MakeVertex(pts[i] - n * (half * miter), c, 0.5f, 0.5f));
        if (i > 0) {
            // b is the first of the previous point's two vertices: at i = 1 it is 0, and triangles
            // 0 1 2 and 1 3 2 fill the segment.
            int b = static_cast<int>(v.size()) - 4;
            idx.insert(idx.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
        }
    }
    ctx.list.AddTriangles(white, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    if (roundCaps_ && !loop_) {
        Mat2x3 id;
        for (int end = 0; end < 2; ++end) {
            float t = static_cast<float>(end);
            float w = widthAt(t);
            Vec2 p = end ? pts.back() : pts.front();
            ctx.device.AddShape(ctx.list, ShapeKind::Ellipse, id, {p.x - w / 2, p.y - w / 2, w, w}, 0, 0, colorAt(t));
        }
    }
}

// ------------------------------------------------------------------------------------------- particles

float ParticleSystem::Random01() {
    // A xorshift step. A zero state would stay zero for good, which is why SetSeed turns 0 into 1.
    // The low 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSystem::Awake() {
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
    }
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works whether or not the system is playing, and drops what would exceed maxParticles. The random
// numbers are drawn in a fixed order; reordering these lines changes what a given seed produces.
void ParticleSystem::Emit(int count) {
    Vec3 origin3 = GetTransform().Position();
    Vec2 origin = settings_.worldSpace ? Vec2{origin3.x, origin3.y} : Vec2{};
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) {
        float ang = Random01() * 2 * kPi;
        // The square root spreads particles evenly over the disc's area, with a quarter of them
        // inside half the radius; a plain factor would crowd the centre.
        float r = settings_.radius * std::sqrt(Random01());
        Vec2 dir{std::cos(ang), std::sin(ang)};
        Particle p;
        p.position = origin + dir * r;
        p.velocity = dir * Lerp(settings_.speedMin, settings_.speedMax, Random01());
        p.age = 0;
        p.life = std::max(0.01f, Lerp(settings_.lifetimeMin, settings_.lifetimeMax, Random01()));
        p.size = Lerp(settings_.sizeMin, settings_.sizeMax, Random01());
        p.color = Color::Lerp(settings_.startColorA, settings_.startColorB, Random01());
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        float prev = time_;
        time_ += dt;
        for (const auto& b : bursts_) {
            // A burst fires when its time is crossed in the current cycle.
            float d = settings_.duration > 0 ? settings_.duration : 1;
            float a = std::fmod(prev, d), z = a + dt;
            if ((b.time >= a && b.time < z) || (prev == 0 && b.time == 0)) Emit(b.count);
        }
        // Fractions carry over between steps: at 10 per second and steps of 0.016 s each adds
        // 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
        emitCarry_ += settings_.rateOverTime * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        if (!settings_.loop && time_ >= settings_.duration) playing_ = false;
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal follows ageing, so Render finds an age below the life and its t stays under 1.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Render(RenderContext& ctx) {
    if (particles_.empty()) return;
    Mat2x3 m = ctx.worldToScreen;
    if (!settings_.worldSpace) m = m * ToMat2x3(GetTransform().WorldMatrix());
    for (const auto& p : particles_) {
        float t = p.age / p.life;
        Color c = p.color * settings_.colorOverLifetime.Evaluate(t);
        c = ApplyMaterial(c);
        c.a *= ctx.alpha;
        float s = p.size * Lerp(1.0f, settings_.endSizeFactor, t);
        if (s <= 0) continue;
        ctx.device.AddShape(ctx.list, settings_.shape, m, {p.position.x - s / 2, p.position.y - s / 2, s, s}, 0, 0, c);
    }
}

}  // namespace loom
