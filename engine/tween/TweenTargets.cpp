/*
 * Builds tweens that animate one property of an engine object or material and hands them to the
 * tween manager. Property tweens pair a getter with a setter; paths, jumps and punches pair a
 * start function, which stores the initial state, with an apply function, which computes a pose
 * from it. Objects are held by Handle and materials by weak_ptr, so each closure can test that its
 * target still exists before touching it. Start values are read at startup, not at creation, so
 * whatever moves the target during a delay is taken into account.
 */
#include "engine/tween/TweenTargets.h"

#include "engine/render/Presentation.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <memory>

namespace loom::Tw {
namespace {

// The getter runs at startup unless From was used, the setter at every application. Both go
// through the handle because the object may be destroyed between frames. The V{} fallback just
// satisfies the return type: with a dead handle the setter writes nothing.
template <class T, class V, class Get, class Set>
Tweener<V>& Make(T* target, V to, float duration, Get get, Set set) {
    Presentation::EnsureInstalled();
    Handle<T> h(target);
    auto& t = Tweens::To<V>([h, get]() -> V { return h ? get(*h.Get()) : V{}; },
                            [h, set](const V& v) { if (h) set(*h.Get(), v); }, to, duration);
    // The raw pointer is only a key to compare in KillTweensOf; liveness is answered by the
    // handle, so the pointer is not dereferenced here.
    t.SetTarget(target, [h] { return static_cast<bool>(h); });
    // The caller gets a plain reference for chaining settings; to keep the tween for later
    // control, take Ref() from it.
    return t;
}

// Counterpart of Make for tweens with no single start and end value. The caller supplies the
// liveness test, and its start and apply functions must check their handle themselves.
FunctionTween& MakeFn(const void* key, std::function<bool()> alive, FunctionTween::StartFn start,
                      FunctionTween::ApplyFn apply, float duration) {
    Presentation::EnsureInstalled();
    auto& t = Tweens::Custom(std::move(start), std::move(apply), duration);
    t.SetTarget(key, std::move(alive));
    return t;
}

// Gives the curve between p1 and p2, with p0 and p3 shaping the tangents. At t = 0 the terms
// reduce to p1 and at t = 1 to p2, so neighbouring segments meet exactly.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

// Past an end (an overshooting ease) the path goes on along its first or last segment of any
// length; repeated points (a path that starts where the object stands) have none.
Vec3 Extrapolate(Vec3 end, Vec3 inner, float beyond) {
    // The zero check avoids a division by zero when both points coincide. With end at x = 0, inner
    // at x = 4 and beyond = 1, the result is x = -1, one unit outside the path.
    float seg = Vec3::Distance(inner, end);
    return seg > 0 ? end + (end - inner) * (beyond / seg) : end;
}

// Evenly spaced along the polyline's length.
Vec3 AlongPolyline(const std::vector<Vec3>& pts, const std::vector<float>& cum, float e) {
    // cum[i] is the path length from the first point to point i, so both vectors must have the
    // same size and not be empty. A single point has no segment, and the size - 2 below would wrap
    // around.
    if (pts.size() == 1) return pts[0];
    float total = cum.back();
    float d = e * total;
    if (d <= 0) {
        // Skips points repeated at the start, so that the direction comes from the first one at a
        // real distance. If all points coincide, Extrapolate returns the end itself.
        std::size_t i = 1;
        while (i + 1 < pts.size() && cum[i] <= 0) ++i;
        return Extrapolate(pts.front(), pts[i], -d);
    }
    if (d >= total) {
        // The same search from the far end: steps back over points that repeat the last one.
        std::size_t i = pts.size() - 2;
        while (i > 0 && cum[i] >= total) --i;
        return Extrapolate(pts.back(), pts[i], d - total);
    }
    // Finds the segment that contains d; the search stays in range because d is below the total
    // here. With lengths 0, 3, 10 and e = 0.5, d is 5, i is 2 and u is (5 - 3) / 7, about 0.29.
    std::size_t i = 1;
    while (i < cum.size() && cum[i] < d) ++i;
    float seg = cum[i] - cum[i - 1];
    float u = seg > 0 ? (d - cum[i - 1]) / seg : 0;
    return Vec3::Lerp(pts[i - 1], pts[i], u);
}

// The vibrato counts half waves, at least one, and the odd ones are negative. With vibrato 2 and
// elasticity 0.5, t = 0.25 gives 1 * 0.75 = 0.75 and t = 0.75 gives -1 * 0.25 * 0.5 = -0.125. The
// decay reaches 0 at t = 1, so the punch ends at rest.
float PunchCurve(float t, int vibrato, float elasticity) {
    // A decaying swing; the swings back past rest are scaled by the elasticity.
    float s = std::sin(t * kPi * static_cast<float>(std::max(1, vibrato)));
    float decay = 1 - t;
    int half = static_cast<int>(std::floor(t * std::max(1, vibrato)));
    return s * decay * (half % 2 == 1 ? elasticity : 1.0f);
}

}  // namespace

Tweener<Vec3>& Move(Transform* t, Vec3 to, float d) {
    return Make(t, to, d, [](Transform& x) { return x.Position(); }, [](Transform& x, const Vec3& v) { x.SetPosition(v); });
}
// The setter reads the position afresh and replaces one component, so tweens of other axes can run
// on the same object at once. They share its key, so KillTweensOf stops them together.
Tweener<float>& MoveX(Transform* t, float to, float d) {
    return Make(t, to, d, [](Transform& x) { return x.Position().x; },
                [](Transform& x, const float& v) { Vec3 p = x.Position(); p.x = v; x.SetPosition(p); });
}
Tweener<float>& MoveY(Transform* t, float to, float d) {
    return Make(t, to, d, [](Transform& x) { return x.Position().y; },
                [](Transform& x, const float& v) { Vec3 p = x.Position(); p.y = v; x.SetPosition(p); });
}
Tweener<Vec3>& LocalMove(Transform* t, Vec3 to, float d) {
    return Make(t, to, d, [](Transform& x) { return x.LocalPosition(); }, [](Transform& x, const Vec3& v) { x.SetLocalPosition(v); });
}
Tweener<float>& LocalMoveX(Transform* t, float to, float d) {
    return Make(t, to, d, [](Transform& x) { return x.LocalPosition().x; },
                [](Transform& x, const float& v) { Vec3 p = x.LocalPosition(); p.x = v; x.SetLocalPosition(p); });
}
Tweener<float>& LocalMoveY(Transform* t, float to, float d) {
    return Make(t, to, d, [](Transform& x) { return x.LocalPosition().y; },
                [](Transform& x, const float& v) { Vec3 p = x.LocalPosition(); p.y = v; x.SetLocalPosition(p); });
}
Tweener<Vec2>& AnchorPos(RectTransform* t, Vec2 to, float d) {
    return Make(t, to, d, [](RectTransform& x) { return x.AnchoredPosition(); },
                [](RectTransform& x, const Vec2& v) { x.SetAnchoredPosition(v); });
}
// Keeps the present y on each write, so it can run beside AnchorPosY.
Tweener<float>& AnchorPosX(RectTransform* t, float to, float d) {
    return Make(t, to, d, [](RectTransform& x) { return x.AnchoredPosition().x; },
                [](RectTransform& x, const float& v) { x.SetAnchoredPosition({v, x.AnchoredPosition().y}); });
}
Tweener<float>& AnchorPosY(RectTransform* t, float to, float d) {
    return Make(t, to, d, [](RectTransform& x) { return x.AnchoredPosition().y; },
                [](RectTransform& x, const float& v) { x.SetAnchoredPosition({x.AnchoredPosition().x, v}); });
}
Tweener<Vec3>& Scale(Transform* t, Vec3 to, float d) {
    return Make(t, to, d, [](Transform& x) { return x.LocalScale(); }, [](Transform& x, const Vec3& v) { x.SetLocalScale(v); });
}
Tweener<Vec3>& Scale(Transform* t, float to, float d) { return Scale(t, Vec3{to, to, to}, d); }
// The angle is interpolated as a plain number, not along the shorter arc: from a reading of 350 to
// a target of 10 it turns back through 180.
Tweener<float>& RotateZ(Transform* t, float to, float d) {
    return Make(t, to, d, [](Transform& x) { return x.RotationZ(); }, [](Transform& x, const float& v) { x.SetRotationZ(v); });
}
Tweener<float>& LocalRotateZ(Transform* t, float to, float d) {
    return Make(t, to, d, [](Transform& x) { return x.LocalRotationZ(); },
                [](Transform& x, const float& v) { x.SetLocalRotationZ(v); });
}
Tweener<Vec2>& SizeDelta(RectTransform* t, Vec2 to, float d) {
    return Make(t, to, d, [](RectTransform& x) { return x.SizeDelta(); }, [](RectTransform& x, const Vec2& v) { x.SetSizeDelta(v); });
}
// Drives the horizontal size alone, starting from the rectangle's Width() instead of its size
// delta.
Tweener<float>& Width(RectTransform* t, float to, float d) {
    return Make(t, to, d, [](RectTransform& x) { return x.Width(); },
                [](RectTransform& x, const float& v) { x.SetSizeWithCurrentAnchors(Axis::Horizontal, v); });
}
Tweener<float>& Fade(Graphic* g, float to, float d) {
    return Make(g, to, d, [](Graphic& x) { return x.Alpha(); }, [](Graphic& x, const float& v) { x.SetAlpha(v); });
}
Tweener<Color>& ColorTo(Graphic* g, Color to, float d) {
    return Make(g, to, d, [](Graphic& x) { return x.GetColor(); }, [](Graphic& x, const Color& v) { x.SetColor(v); });
}
Tweener<float>& Fade(CanvasGroup* g, float to, float d) {
    return Make(g, to, d, [](CanvasGroup& x) { return x.Alpha(); }, [](CanvasGroup& x, const float& v) { x.SetAlpha(v); });
}
Tweener<float>& Fade(SpriteRenderer* r, float to, float d) {
    return Make(r, to, d, [](SpriteRenderer& x) { return x.GetColor().a; }, [](SpriteRenderer& x, const float& v) { x.SetAlpha(v); });
}
// Writes the whole colour, alpha included, so it competes with a Fade running on the same
// renderer.
Tweener<Color>& ColorTo(SpriteRenderer* r, Color to, float d) {
    return Make(r, to, d, [](SpriteRenderer& x) { return x.GetColor(); }, [](SpriteRenderer& x, const Color& v) { x.SetColor(v); });
}
Tweener<float>& Fade(ShapeRenderer* r, float to, float d) {
    return Make(r, to, d, [](ShapeRenderer& x) { return x.GetColor().a; }, [](ShapeRenderer& x, const float& v) { x.SetAlpha(v); });
}
Tweener<float>& Fade(TextMesh* r, float to, float d) {
    return Make(r, to, d, [](TextMesh& x) { return x.GetColor().a; }, [](TextMesh& x, const float& v) { x.SetAlpha(v); });
}
Tweener<float>& Fill(Image* image, float to, float d) {
    return Make(image, to, d, [](Image& x) { return x.FillAmount(); }, [](Image& x, const float& v) { x.SetFillAmount(v); });
}

Tweener<float>& MaterialFloat(const MaterialPtr& m, const std::string& name, float to, float d) {
    Presentation::EnsureInstalled();
    // A weak reference keeps the tween from prolonging the material's life; lock() holds it just
    // for one read or write. A null material counts as expired at once. The name is captured by
    // value because the caller's string may be gone by the next frame.
    std::weak_ptr<Material> w = m;
    auto& t = Tweens::To<float>([w, name] { auto p = w.lock(); return p ? p->GetFloat(name) : 0.0f; },
                                [w, name](const float& v) { if (auto p = w.lock()) p->SetFloat(name, v); }, to, d);
    // The key is the material, not the name, so killing by it stops the tweens of all its values.
    t.SetTarget(m.get(), [w] { return !w.expired(); });
    return t;
}

Tweener<Color>& MaterialColor(const MaterialPtr& m, const std::string& name, Color to, float d) {
    Presentation::EnsureInstalled();
    std::weak_ptr<Material> w = m;
    // White is a placeholder for a material that is gone; the setter makes the same check, so it
    // is not written anywhere.
    auto& t = Tweens::To<Color>([w, name] { auto p = w.lock(); return p ? p->GetColor(name) : Color::White(); },
                                [w, name](const Color& v) { if (auto p = w.lock()) p->SetColor(name, v); }, to, d);
    t.SetTarget(m.get(), [w] { return !w.expired(); });
    return t;
}

// A tween has room for one key and one liveness test, so the owner takes the place of a target set
// earlier.
Tween& BelongTo(Tween& tween, Object* owner) {
    Handle<Object> h(owner);
    return tween.SetTarget(owner, [h] { return static_cast<bool>(h); });
}

std::vector<Vec3> SamplePath(const std::vector<Vec3>& pts, PathType type, int resolution) {
    // Two points make a straight line in either mode, so they are returned without sampling.
    if (type == PathType::Linear || pts.size() < 3) return pts;
    resolution = std::max(1, resolution);
    std::vector<Vec3> out;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // The end segments lack an outer neighbour, so one is mirrored: points at x = 2 and x = 5
        // give a p0 at x = -1.
        Vec3 p0 = i == 0 ? pts[0] * 2 - pts[1] : pts[i - 1];
        Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1] * 2 - pts[i];
        // Each segment leaves out its own end, which the next one emits as its start; the last
        // point is added after the loop. Three points at resolution 10 give 2 * 10 + 1 = 21
        // samples without duplicates.
        for (int k = 0; k < resolution; ++k) out.push_back(CatmullRom(p0, pts[i], pts[i + 1], p3, static_cast<float>(k) / resolution));
    }
    out.push_back(pts.back());
    return out;
}

FunctionTween& Path(Transform* t, std::vector<Vec3> points, float d, PathType type, int resolution, bool local) {
    Handle<Transform> h(t);
    // Shared because start fills it and apply reads it from separate closures: the sampled points
    // first, their running lengths second.
    auto state = std::make_shared<std::pair<std::vector<Vec3>, std::vector<float>>>();
    auto start = [h, state, points, type, resolution, local] {
        if (!h) return;
        // The present position becomes the first point, so an empty list leaves the object where
        // it stands.
        std::vector<Vec3> all{local ? h->LocalPosition() : h->Position()};
        all.insert(all.end(), points.begin(), points.end());
        state->first = SamplePath(all, type, resolution);
        state->second.assign(state->first.size(), 0);
        for (std::size_t i = 1; i < state->first.size(); ++i)
            state->second[i] = state->second[i - 1] + Vec3::Distance(state->first[i - 1], state->first[i]);
    };
    // Eased progress is a fraction of the path's length, so uneven sample spacing does not change
    // the speed. The state is empty if the object was already gone at startup.
    auto apply = [h, state, local](float e, int) {
        if (!h || state->first.empty()) return;
        Vec3 p = AlongPolyline(state->first, state->second, e);
        if (local) h->SetLocalPosition(p);
        else h->SetPosition(p);
    };
    return MakeFn(t, [h] { return static_cast<bool>(h); }, start, apply, d);
}

FunctionTween& Jump(Transform* t, Vec3 to, float power, int jumps, float d, bool local) {
    Handle<Transform> h(t);
    auto from = std::make_shared<Vec3>();
    jumps = std::max(1, jumps);
    auto start = [h, from, local] { if (h) *from = local ? h->LocalPosition() : h->Position(); };
    auto apply = [h, from, to, power, jumps, local](float e, int) {
        if (!h) return;
        Vec3 p = Vec3::Lerp(*from, to, e);
        float phase = e * static_cast<float>(jumps);
        // The fraction within the current arc; 4 * f * (1 - f) peaks at 1 when f is 0.5. With two
        // jumps, e = 0.25 and e = 0.75 are the tops, both at full power.
        float f = phase - std::floor(phase);
        // Past the end of an overshooting ease, no further arc may begin.
        if (e >= 1) f = 0;
        p.y += power * 4 * f * (1 - f);
        if (local) h->SetLocalPosition(p);
        else h->SetPosition(p);
    };
    return MakeFn(t, [h] { return static_cast<bool>(h); }, start, apply, d);
}

FunctionTween& PunchAnchorPos(RectTransform* t, Vec2 amount, float d, int vibrato, float elasticity) {
    Handle<RectTransform> h(t);
    auto rest = std::make_shared<Vec2>();
    auto start = [h, rest] { if (h) *rest = h->AnchoredPosition(); };
    auto apply = [h, rest, amount, vibrato, elasticity](float e, int) {
        // Offsets the stored rest value, not the present one, so swings do not accumulate.
        // Complete a running punch before starting another, since the new one takes the value it
        // finds as its rest.
        if (h) h->SetAnchoredPosition(*rest + amount * PunchCurve(e, vibrato, elasticity));
    };
    auto& tw = MakeFn(t, [h] { return static_cast<bool>(h); }, start, apply, d);
    // PunchCurve shapes the motion itself, so progress has to arrive evenly; another ease would
    // bunch the swings.
    tw.SetEase(Ease::Linear);
    return tw;
}

FunctionTween& PunchScale(Transform* t, Vec3 amount, float d, int vibrato, float elasticity) {
    Handle<Transform> h(t);
    auto rest = std::make_shared<Vec3>();
    auto start = [h, rest] { if (h) *rest = h->LocalScale(); };
    // Works on each axis by its own amount; a zero component leaves that axis at its rest scale.
    auto apply = [h, rest, amount, vibrato, elasticity](float e, int) {
        if (h) h->SetLocalScale(*rest + amount * PunchCurve(e, vibrato, elasticity));
    };
    auto& tw = MakeFn(t, [h] { return static_cast<bool>(h); }, start, apply, d);
    tw.SetEase(Ease::Linear);
    return tw;
}

}  // namespace loom::Tw
