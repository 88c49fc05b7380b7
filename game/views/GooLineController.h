#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Ease.h"

namespace loom {
class ObjectPool;
class SceneObject;
}  // namespace loom

// One segment of the selection trail, from its object's position to an end point, drawn as a row of
// dots taken from the trail's pool; the dots thin out in the middle as the segment grows.
class GooLineController : public loom::Component {
public:
    static constexpr float kDotSize = 0.62f;  // world units of a dot at scale 1

    loom::Color color{0, 0, 0, 1};
    // The object holding the trail's loom::ObjectPool of dots.
    loom::Handle<loom::SceneObject> gooPool;
    // Parent of the dots (null: this object).
    loom::Handle<loom::SceneObject> _gooContainer;
    float startScale = 1;
    int _samplingRate = 10;
    float _gooMinSize = 0.1f;
    float _distToStartMinimize = 2;
    float _distToEndMinimize = 5;
    loom::Ease _easingStart = loom::Ease::InOutSine;
    loom::Ease _easingEnd = loom::Ease::InOutSine;

    loom::Vec3 endPos;
    float lastStartSize = 1;
    float lastEndSize = 1;
    float lastDistance = -1;

    loom::Vec3 Origin() const;
    // Redraws the segment to `end`; `distance` is its length (-1: measure it). Answers the length used.
    float DrawLine(loom::Vec3 end, float startSize, float endSize, float distance);
    // Returns every dot to the pool and empties the list.
    void ClearGoos();
    // Returns every dot to the pool (before the segment is destroyed).
    void FullClear();
    int GetGoosNumber() const { return static_cast<int>(goos_.size()); }
    const std::vector<loom::Handle<loom::SceneObject>>& Goos() const { return goos_; }

    // A pool of trail dots under `parent`: soft-edged discs, at most `maxSize` of them (0: no limit).
    static loom::ObjectPool* CreateDotPool(loom::SceneObject* parent, std::size_t maxSize = 0);

private:
    loom::ObjectPool* Pool() const;
    std::vector<loom::Handle<loom::SceneObject>> goos_;
};
