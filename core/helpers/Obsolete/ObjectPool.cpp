/*
 * Keeps idle template copies on a stack of handles and hands them out again. A copy is made by
 * CreateNewObject, parked by Push and revived by Pop, and its PoolableObjectInfo carries the pool
 * reference and the inPool flag that guards against a second return. Both Push and Pop change that
 * flag before they run callbacks, so callbacks see the new state.
 */
#include "core/helpers/Obsolete/ObjectPool.h"

#include "core/helpers/Obsolete/IPoolCallback.h"
#include "core/helpers/Obsolete/PoolManager.h"
#include "core/helpers/Obsolete/PoolableObjectInfo.h"
#include "core/system/Exceptions.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Templates.h"

namespace Modules::General::Obsolete {

void ObjectPool::Start() {
    // Must come before the loop: Push reads Parent, and while it is unset the copies would go
    // under the manager's objects root instead.
    Parent = &GetTransform();
    for (int i = 0; i < preInstantiateCount; ++i) {
        if (loom::SceneObject* copy = CreateNewObject()) Push(copy);
    }
}

loom::SceneObject* ObjectPool::PopObject() {
    // Handles to destroyed copies yield null and are dropped on the way. With three entries whose
    // top two are dead, the third is returned and the stack ends up empty.
    while (!stack.empty()) {
        loom::SceneObject* object = stack.back().Get();
        stack.pop_back();
        if (object != nullptr) return object;
    }
    return nullptr;
}

loom::SceneObject* ObjectPool::CreateNewObject() {
    if (poolTemplate.empty()) {
        throw InvalidOperationException("ObjectPool '" + Owner().Name() + "' has no template to copy");
    }
    loom::SceneObject* copy = loom::Templates::Instantiate(poolTemplate);
    if (copy == nullptr) return nullptr;
    // PoolableObjectInfo::CheckPool finds a pool by the object's name, so the name has to equal
    // the template.
    copy->SetName(poolTemplate);
    auto* info = copy->GetComponent<PoolableObjectInfo>();
    // A template may already carry the component; adding one only when it is absent keeps the
    // settings made there.
    if (info == nullptr) info = copy->AddComponent<PoolableObjectInfo>();
    info->poolReference = this;
    return copy;
}

void ObjectPool::Push(loom::SceneObject* object) {
    if (object == nullptr) return;
    // Set before the callbacks, so a callback that calls ReturnToPool does nothing instead of
    // stacking the object twice.
    if (auto* info = object->GetComponent<PoolableObjectInfo>()) info->inPool = true;
    PushObject(object);
    for (IPoolCallback* callback : object->GetComponentsInChildren<IPoolCallback>(true)) callback->OnReturnToPool();
    // The object's own components thus get two calls, OnReturnToPool and then OnPush, while those
    // on children get only the first.
    for (IPoolCallback* callback : object->GetComponents<IPoolCallback>()) callback->OnPush();
    object->GetTransform().SetPosition(GO_POOL_POSITION);
    loom::Transform* parent = Parent.Get();
    if (parent == nullptr) parent = PoolManager::Instance().PoolObjectsRoot();
    if (object->GetTransform().Parent() != parent) object->GetTransform().SetParent(parent);
    object->SetActive(false);
    // Counts stack entries, including handles whose copies were destroyed while parked.
    currentCount = static_cast<int>(stack.size());
}

loom::SceneObject* ObjectPool::Pop(const PreAction& preAction) {
    loom::SceneObject* object = PopObject();
    if (object == nullptr) {
        // A fixed-size pool that has run out gives null, so callers must be ready for it.
        if (!autoExtend) return nullptr;
        object = CreateNewObject();
        if (object == nullptr) return nullptr;
    }
    object->SetActive(true);
    if (auto* info = object->GetComponent<PoolableObjectInfo>()) info->inPool = false;
    // Runs before the callbacks, so they can rely on whatever the caller set up on the object
    // here.
    if (preAction) preAction(object);
    for (IPoolCallback* callback : object->GetComponentsInChildren<IPoolCallback>(true)) callback->OnCreateFromPool();
    for (IPoolCallback* callback : object->GetComponents<IPoolCallback>()) callback->OnPop();
    currentCount = static_cast<int>(stack.size());
    return object;
}

}  // namespace Modules::General::Obsolete
