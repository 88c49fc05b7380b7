/*
 * Changes layers, sorting and single coordinates of scene objects, draws a hierarchy at a pose
 * other than its own, and tells whether an object is gone or about to go. Drawing leaves the
 * transforms untouched: Render gathers the renderers, builds a target pose for each with Pose and
 * passes that on through an altered world-to-screen matrix. The position setters all go through
 * SetPositionAxis.
 */
#include "core/helpers/SceneObjectExtension.h"

#include <cmath>

#include "engine/render/RenderContext.h"

namespace Modules::General {

void SceneObjectExtension::SetLayerRecursively(loom::SceneObject* go, int layer) {
    if (!go) return;
    go->Visit([layer](loom::SceneObject& o) {
        o.SetLayer(layer);
        return true;
    });
}

namespace {

// Translation, rotation (degrees about z) and scale, as one affine map.
loom::Affine2 Pose(loom::Vec3 position, float rotationZ, loom::Vec3 scale) {
    // Scale applies before rotation. With 90 degrees and scale (2, 3), cs is about 0 and sn 1, so
    // (a, b) is about (0, 2) and (c, d) about (-3, 0): the x axis turns onto y with length 2, the
    // y axis onto negative x with length 3.
    const float radians = rotationZ * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    loom::Affine2 m;
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    m.zScale = scale.z;
    m.tz = position.z;
    return m;
}

}  // namespace

void SceneObjectExtension::Render(const loom::SceneObject* go, loom::RenderContext& context, loom::Vec3 position,
                                  float rotationZ, loom::Vec3 scale) {
    // Static so that its storage is reused from call to call. A nested Render would clear the list
    // while the loop below walks it.
    static std::vector<loom::Renderer2D*> renderers;
    renderers.clear();
    FindComponentsInChildren(go, renderers);
    // Also covers a null go, for which nothing is collected, so go can be dereferenced from here
    // on.
    if (renderers.empty()) return;
    const loom::Vec3 origin = go->GetTransform().Position();
    for (loom::Renderer2D* renderer : renderers) {
        const loom::Transform& own = renderer->GetTransform();
        const loom::Vec3 lossy = own.LossyScale();
        // The offset from go is neither turned nor scaled. With go at x = 2, a renderer at x = 5
        // and position x = 10, it is drawn at x = 13 whatever rotationZ and scale are.
        const loom::Affine2 placed = Pose(position + (own.Position() - origin), rotationZ + own.RotationZ(),
                                          {scale.x * lossy.x, scale.y * lossy.y, scale.z * lossy.z});
        // The renderer draws through its own world matrix: map that back out and the pose in.
        loom::RenderContext posed{context.device, context.list,
                                  context.worldToScreen * (placed * own.WorldMatrix().Inverse()).XY(),
                                  context.pixelsPerUnit, context.alpha};
        renderer->Render(posed);
    }
    // Keeps no renderer pointers between calls, as the objects may be destroyed in the meantime.
    renderers.clear();
}

void SceneObjectExtension::SetSortingLayerRecursively(loom::SceneObject* go, int layerId, std::optional<int> order) {
    if (!go) return;
    go->Visit([&](loom::SceneObject& o) {
        if (auto* renderer = o.GetComponent<loom::Renderer2D>()) {
            renderer->SetSortingLayer(layerId);
            if (order) renderer->SetOrderInLayer(*order);
        }
        if (auto* canvas = o.GetComponent<loom::Canvas>()) {
            if (order) canvas->SetSortingOrder(*order);
        }
        return true;
    });
}

bool ObjectExtension::IsNull(const loom::Object* object) {
    if (!object) return true;
    if (object->IsDestroyRequested()) return true;
    const loom::SceneObject* go = dynamic_cast<const loom::SceneObject*>(object);
    if (!go) {
        // A component is judged by its owner; an object that is neither a scene object nor a
        // component leaves go null and skips the climb.
        if (const auto* component = dynamic_cast<const loom::Component*>(object)) go = &component->Owner();
    }
    // Starts at the object itself, then climbs, because a request on an ancestor counts for
    // everything below it.
    for (; go; go = go->Parent())
        if (go->IsDestroyRequested()) return true;
    return false;
}

namespace {

// Replaces one coordinate (0 x, 1 y, 2 z) of the local or world position.
void SetPositionAxis(loom::Transform& t, int axis, float value, bool local) {
    // The whole vector is read and written back so that the other two coordinates keep their
    // values in the chosen space.
    loom::Vec3 p = local ? t.LocalPosition() : t.Position();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
    if (local) t.SetLocalPosition(p);
    else t.SetPosition(p);
}

}  // namespace

void TransformExtension::SetLocalPositionX(loom::Transform& t, float x) { SetPositionAxis(t, 0, x, true); }
void TransformExtension::SetLocalPositionY(loom::Transform& t, float y) { SetPositionAxis(t, 1, y, true); }
void TransformExtension::SetLocalPositionZ(loom::Transform& t, float z) { SetPositionAxis(t, 2, z, true); }
void TransformExtension::SetGlobalPositionX(loom::Transform& t, float x) { SetPositionAxis(t, 0, x, false); }
void TransformExtension::SetGlobalPositionY(loom::Transform& t, float y) { SetPositionAxis(t, 1, y, false); }
void TransformExtension::SetGlobalPositionZ(loom::Transform& t, float z) { SetPositionAxis(t, 2, z, false); }

std::string TransformExtension::FullTransformName(const loom::Transform* t) {
    std::string name;
    // Climbs from the leaf, putting each name in front: "/C", then "/B/C", then "/A/B/C".
    for (; t; t = t->Parent()) name = "/" + t->Owner().Name() + name;
    return name;
}

}  // namespace Modules::General
