/*
 * Draws one trail segment as a row of dots borrowed from a shared pool. Each DrawLine first gives
 * back the dots of the previous drawing, then takes new ones along the straight line from its own
 * position to the end point, with sizes worked out by WordsLayout. The list of handles records
 * what was borrowed, so the dots must be given back before the segment goes away.
 */
#include "game/views/GooLineController.h"

#include <algorithm>
#include <cmath>

#include "engine/pool/ObjectPool.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "game/views/WordsLayout.h"

namespace {

// The scene may pick any curve for either half of a segment.
WordsLayout::EaseFn EaseOf(loom::Ease ease) {
    // The curve is captured by value, so the returned function does not depend on the argument's
    // lifetime.
    return [ease](float t) { return loom::EvaluateEase(ease, t); };
}

}  // namespace

loom::Vec3 GooLineController::Origin() const { return GetTransform().Position(); }

// Looked up anew on each use; null when the pool's object is gone or carries no pool, and the
// callers handle that.
loom::ObjectPool* GooLineController::Pool() const {
    loom::SceneObject* object = gooPool.Get();
    return object ? object->GetComponent<loom::ObjectPool>() : nullptr;
}

loom::ObjectPool* GooLineController::CreateDotPool(loom::SceneObject* parent, std::size_t maxSize) {
    loom::SceneObject* object = loom::SceneObject::Create("GooPool", parent);
    auto* pool = object->AddComponent<loom::ObjectPool>();
    pool->SetMaxSize(maxSize);
    pool->SetBuilder([](loom::SceneObject* under) {
        loom::SceneObject* dot = loom::SceneObject::Create("Goo", under);
        auto* shape = dot->AddComponent<loom::ShapeRenderer>();
        shape->SetKind(loom::ShapeKind::Ellipse);
        shape->SetSize({kDotSize, kDotSize});
        shape->SetSortingLayer(5);
        return dot;
    });
    return pool;
}

float GooLineController::DrawLine(loom::Vec3 end, float startSize, float endSize, float distance) {
    ClearGoos();
    lastStartSize = startSize;
    lastEndSize = endSize;
    endPos = end;
    const loom::Vec3 start = Origin();
    // Only exactly -1 asks for measuring. Another value is used as given for the number and size
    // of the dots, while their positions still span start to end.
    if (distance == -1) {
        const loom::Vec3 d = end - start;
        distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    lastDistance = distance;
    const int n = WordsLayout::TrailSteps(distance, _samplingRate);
    // A negative step count leaves the segment empty, yet the length is still recorded and
    // returned.
    if (n < 0) return distance;
    const float middle =
        WordsLayout::TrailMiddleSize(distance, startSize, _gooMinSize, _distToStartMinimize, _distToEndMinimize);
    loom::ObjectPool* pool = Pool();
    if (!pool) return distance;
    loom::SceneObject* container = _gooContainer.Get() ? _gooContainer.Get() : &Owner();
    const WordsLayout::EaseFn easeStart = EaseOf(_easingStart);
    const WordsLayout::EaseFn easeEnd = EaseOf(_easingEnd);
    // Both ends get a dot, so n steps make n + 1 dots: n = 4 places them at 0, 0.25, 0.5, 0.75 and
    // 1.
    for (int i = 0; i <= n; ++i) {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
        const loom::Vec3 at = start + (end - start) * t;
        loom::SceneObject* dot = pool->Get(at, container);
        if (!dot) continue;  // the pool ran dry: this dot is left out
        // A pooled dot may carry values from its last use, so rotation, colour and scale are all
        // set again.
        dot->GetTransform().SetRotationZ(0);
        if (auto* shape = dot->GetComponent<loom::ShapeRenderer>()) shape->SetColor(color);
        const float s = WordsLayout::TrailDotScale(i, n, startSize, middle, endSize, easeStart, easeEnd);
        dot->GetTransform().SetLocalScale({s, s, 1});
        goos_.emplace_back(dot);
    }
    return distance;
}

void GooLineController::ClearGoos() {
    loom::ObjectPool* pool = Pool();
    for (const auto& goo : goos_) {
        loom::SceneObject* dot = goo.Get();
        if (!dot) continue;
        // With no pool to return to, the dot is only switched off.
        if (pool) pool->Release(dot);
        else dot->SetActive(false);
    }
    goos_.clear();
}

// Unlike ClearGoos this leaves the list filled, so GetGoosNumber still counts the returned dots.
void GooLineController::FullClear() {
    loom::ObjectPool* pool = Pool();
    for (const auto& goo : goos_) {
        loom::SceneObject* dot = goo.Get();
        if (!dot) continue;
        if (pool) pool->Release(dot);
        else dot->SetActive(false);
    }
}
