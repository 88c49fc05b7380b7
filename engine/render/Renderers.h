#pragma once

// World drawing components. Each draws in world units through the main camera, sorted by sorting layer,
// then order in layer, then hierarchy order.

#include "engine/math/Math.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextBlock.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loom {

struct RenderContext;

class Renderer2D : public Component {
public:
    int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int OrderInLayer() const { return order_; }
    void SetOrderInLayer(int order) { order_ = order; }
    const MaterialPtr& GetMaterial() const { return material_; }
    void SetMaterial(MaterialPtr m) { material_ = std::move(m); }
    virtual void Render(RenderContext& context) = 0;

protected:
    Color ApplyMaterial(Color c) const;
    int sortingLayer_ = 0, order_ = 0;
    MaterialPtr material_;
};

class SpriteRenderer : public Renderer2D {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool v) { flipY_ = v; }
    // Drawn size in world units; (0, 0): the sprite's own size.
    Vec2 Size() const;
    void SetSize(Vec2 s) { size_ = s; }
    void Render(RenderContext& context) override;

private:
    SpritePtr sprite_;
    Color color_ = Color::White();
    bool flipX_ = false, flipY_ = false;
    Vec2 size_{};
};

// A procedural shape in world units: rectangle, rounded rectangle, circle or ring, soft dot, star.
class ShapeRenderer : public Renderer2D {
public:
    ShapeKind Kind() const { return kind_; }
    void SetKind(ShapeKind k) { kind_ = k; }
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    float CornerRadius() const { return radius_; }
    void SetCornerRadius(float r) { radius_ = r; }
    float Border() const { return border_; }
    void SetBorder(float b) { border_ = b; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }
    void Render(RenderContext& context) override;

private:
    ShapeKind kind_ = ShapeKind::Ellipse;
    Vec2 size_{1, 1};
    float radius_ = 0.2f, border_ = 0;
    Color color_ = Color::White();
};

// Text placed in the world (letters on the circle, say). Size in world units.
class TextMesh : public Renderer2D {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float s) { fontSize_ = s; }
    bool Bold() const { return bold_; }
    void SetBold(bool b) { bold_ = b; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    // Wrapping width in world units (0: one line).
    void SetWidth(float w) { width_ = w; }
    void Render(RenderContext& context) override;

private:
    std::string text_;
    float fontSize_ = 0.5f;
    bool bold_ = true;
    Color color_ = Color::Black();
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    float width_ = 0;
    TextBlock block_;
};

// A line through points with a width that runs from start to end and a colour gradient along it.
class LineRenderer : public Renderer2D {
public:
    void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    const std::vector<Vec3>& Positions() const { return points_; }
    std::size_t PositionCount() const { return points_.size(); }
    void SetPosition(std::size_t index, Vec3 p);
    // Points in world space (true) or in the object's local space.
    bool UseWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool v) { worldSpace_ = v; }
    void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetColors(Color start, Color end) { gradient_.SetTwo(start, end); }
    const Gradient& GetGradient() const { return gradient_; }
    void SetGradient(Gradient g) { gradient_ = std::move(g); }
    bool Loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }
    bool RoundCaps() const { return roundCaps_; }
    void SetRoundCaps(bool v) { roundCaps_ = v; }
    void Render(RenderContext& context) override;

private:
    std::vector<Vec3> points_;
    bool worldSpace_ = true, loop_ = false, roundCaps_ = true;
    float startWidth_ = 0.1f, endWidth_ = 0.1f;
    Gradient gradient_{Color::White(), Color::White()};
};

// Simple particles: emitted from a circle at a rate and in bursts, moving with a speed and gravity, fading
// and shrinking over their life. Deterministic for a given seed.
class ParticleSystem : public Renderer2D {
public:
    struct Settings {
        float duration = 1;        // one emission cycle
        bool loop = true;
        bool playOnAwake = true;
        float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
        float speedMin = 1, speedMax = 2;
        float sizeMin = 0.1f, sizeMax = 0.2f;
        float endSizeFactor = 1;   // size at the end of life, times the start size
        Color startColorA = Color::White(), startColorB = Color::White();
        Vec2 gravity{0, 0};
        float rateOverTime = 10;   // particles per second
        float radius = 0;          // emission circle
        int maxParticles = 200;
        bool worldSpace = true;
        ShapeKind shape = ShapeKind::SoftDot;
        Gradient colorOverLifetime{Color(1, 1, 1, 1), Color(1, 1, 1, 0)};
    };
    struct Burst {
        float time;
        int count;
    };

    Settings& Main() { return settings_; }
    void SetStartColor(Color c) { settings_.startColorA = settings_.startColorB = c; }
    void AddBurst(float time, int count) { bursts_.push_back({time, count}); }
    void SetSeed(std::uint32_t seed) { rng_ = seed ? seed : 1; }

    void Play();
    void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    std::size_t ParticleCount() const { return particles_.size(); }
    // Advances the simulation (the component does this every frame with scaled time).
    void Simulate(float dt);
    void Render(RenderContext& context) override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age, life, size;
        Color color;
    };
    float Random01();
    Settings settings_;
    std::vector<Burst> bursts_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0, emitCarry_ = 0;
    std::uint32_t rng_ = 12345;
};

}  // namespace loom
