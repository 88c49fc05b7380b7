/*
 * Hands out scene objects for reuse: Get takes the first idle one or asks Make for another, and
 * Release switches it off and hangs it back under the owner. Idleness is not stored but read from
 * the object's active flag, so deactivating it elsewhere also frees it. Handles that test false
 * are passed over.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/runtime/SceneObject.h"

#include <algorithm>

namespace loom {

SceneObject* ObjectPool::Make() {
    if (!builder_) return nullptr;
    // Empty handles must go before the limit check: with max_ at 3 and one of three handles empty,
    // the size drops to 2 and a new object is allowed.
    std::erase_if(objects_, [](const Handle<SceneObject>& h) { return !h; });
    if (max_ > 0 && objects_.size() >= max_) return nullptr;
    SceneObject* o = builder_(&Owner());
    if (!o) return nullptr;
    if (o->Parent() != &Owner()) o->SetParent(&Owner(), false);
    o->SetActive(false);
    objects_.emplace_back(o);
    return o;
}

void ObjectPool::Prewarm(std::size_t count) {
    // Tops up to count live objects rather than adding count more. The break matters because a
    // failing Make would leave the count unchanged and the loop endless.
    while (CreatedCount() < count)
        if (!Make()) break;
}

SceneObject* ObjectPool::Get(Vec3 position, SceneObject* parent) {
    SceneObject* found = nullptr;
    for (auto& h : objects_)
        if (h && !h->ActiveSelf() && !h->IsDestroyRequested()) {
            found = h.Get();
            break;
        }
    if (!found) found = Make();
    if (!found) return nullptr;
    SceneObject* target = parent ? parent : &Owner();
    if (found->Parent() != target) found->SetParent(target, false);
    found->SetSiblingIndex(SIZE_MAX);
    Transform& t = found->GetTransform();
    t.SetPosition(position);
    t.SetLocalRotationZ(0);
    found->SetActive(true);
    return found;
}

void ObjectPool::Release(SceneObject* object) {
    if (!object || !Owns(object)) return;
    object->SetActive(false);
    if (object->Parent() != &Owner()) object->SetParent(&Owner(), false);
}

void ObjectPool::ReleaseAll() {
    for (auto& h : objects_)
        if (h) Release(h.Get());
}

std::size_t ObjectPool::CreatedCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const Handle<SceneObject>& h) { return static_cast<bool>(h); }));
}

std::size_t ObjectPool::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const Handle<SceneObject>& h) { return h && h->ActiveSelf(); }));
}

bool ObjectPool::Owns(const SceneObject* object) const {
    return std::any_of(objects_.begin(), objects_.end(), [object](const Handle<SceneObject>& h) { return h.Get() == object; });
}

}  // namespace loom
