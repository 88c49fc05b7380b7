#include "core/helpers/SceneObjectExtension.h"

namespace Modules::General {

void SceneObjectExtension::SetLayerRecursively(loom::SceneObject* go, int layer) {
    if (!go) return;
    go->Visit([layer](loom::SceneObject& o) {
        o.SetLayer(layer);
        return true;
    });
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
        if (const auto* component = dynamic_cast<const loom::Component*>(object)) go = &component->Owner();
    }
    for (; go; go = go->Parent())
        if (go->IsDestroyRequested()) return true;
    return false;
}

void TransformExtension::SetLocalPositionX(loom::Transform& t, float x) {
    auto p = t.LocalPosition();
    p.x = x;
    t.SetLocalPosition(p);
}
void TransformExtension::SetLocalPositionY(loom::Transform& t, float y) {
    auto p = t.LocalPosition();
    p.y = y;
    t.SetLocalPosition(p);
}
void TransformExtension::SetLocalPositionZ(loom::Transform& t, float z) {
    auto p = t.LocalPosition();
    p.z = z;
    t.SetLocalPosition(p);
}
void TransformExtension::SetGlobalPositionX(loom::Transform& t, float x) {
    auto p = t.Position();
    p.x = x;
    t.SetPosition(p);
}
void TransformExtension::SetGlobalPositionY(loom::Transform& t, float y) {
    auto p = t.Position();
    p.y = y;
    t.SetPosition(p);
}
void TransformExtension::SetGlobalPositionZ(loom::Transform& t, float z) {
    auto p = t.Position();
    p.z = z;
    t.SetPosition(p);
}

std::string TransformExtension::FullTransformName(const loom::Transform* t) {
    std::string name;
    for (; t; t = t->Parent()) name = "/" + t->Owner().Name() + name;
    return name;
}

}  // namespace Modules::General
