/*
 * Feeds the local positions of the given objects, flattened to z = 0, through a curve sampler into
 * a line renderer that Awake finds or adds.
 */
#include "game/views/PathDrawer.h"

#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"

void PathDrawer::Awake() {
    // A renderer assigned beforehand is kept.
    if (_lr) return;
    auto* line = Owner().GetComponent<loom::LineRenderer>();
    if (!line) line = Owner().AddComponent<loom::LineRenderer>();
    _lr = line;
}

void PathDrawer::DrawSmoothLine(const std::vector<loom::Transform*>& points) {
    loom::LineRenderer* line = _lr.Get();
    if (!line) return;
    std::vector<loom::Vec3> local;
    for (const loom::Transform* t : points) {
        if (!t) continue;
        loom::Vec3 p = t->LocalPosition();
        p.z = 0;  // the screen plane
        local.push_back(p);
    }
    // The points are local positions, so the line must read them in its own local space; they
    // match when the points are children of this object.
    line->SetUseWorldSpace(false);
    line->SetPositions(loom::Tw::SamplePath(local, loom::PathType::CatmullRom, _pathResolution));
}
