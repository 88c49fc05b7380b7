#pragma once

// A pool of scene objects made from one template (a builder function): Get hands out an inactive pooled
// object (activated, placed, re-parented) or makes a new one while below the limit; an object goes back
// by being deactivated (Release does that). Used for flying coins and trail dots.

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <functional>
#include <vector>

namespace loom {

class SceneObject;

class ObjectPool : public Component {
public:
    // Makes one new object under `parent` (the pool keeps it).
    using Builder = std::function<SceneObject*(SceneObject* parent)>;

    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    // 0: no limit.
    void SetMaxSize(std::size_t max) { max_ = max; }
    std::size_t MaxSize() const { return max_; }
    // Makes objects up front (inactive).
    void Prewarm(std::size_t count);

    // An object at a world position with no rotation, under `parent` (null: the pool's own object).
    // Null when the pool is at its limit with every object in use, or has no builder.
    SceneObject* Get(Vec3 position, SceneObject* parent = nullptr);
    SceneObject* Get() { return Get({}, nullptr); }
    // Deactivates the object and hangs it back under the pool.
    void Release(SceneObject* object);
    void ReleaseAll();

    std::size_t CreatedCount() const;
    std::size_t ActiveCount() const;
    std::size_t IdleCount() const { return CreatedCount() - ActiveCount(); }
    bool Owns(const SceneObject* object) const;

private:
    SceneObject* Make();
    Builder builder_;
    std::size_t max_ = 0;
    std::vector<Handle<SceneObject>> objects_;
};

}  // namespace loom
