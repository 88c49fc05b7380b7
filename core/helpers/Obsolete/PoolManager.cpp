/*
 * Maps template names to pools and puts a clone-and-return facade on top. Awake registers the
 * pools placed in the scene under the manager, and PoolForObject adds others on demand.
 * ObjectPoolHelper::Clone goes through the manager to a pool's Pop, while ReturnToPool goes
 * through the object's PoolableObjectInfo back to that pool's Push. Pools are held by handle, so a
 * destroyed pool reads as null.
 */
#include "core/helpers/Obsolete/PoolManager.h"

#include <algorithm>

#include "core/helpers/CustomDebug.h"
#include "core/helpers/Obsolete/ObjectPool.h"
#include "core/helpers/Obsolete/PoolableObjectInfo.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Templates.h"

namespace Modules::General::Obsolete {

PoolManager& PoolManager::Instance() {
    if (auto* live = loom::SceneObject::FindComponent<PoolManager>(true)) return *live;
    return *loom::SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
}

void PoolManager::Awake() {
    for (ObjectPool* pool : Owner().GetComponentsInChildren<ObjectPool>(true)) {
        if (pool->poolTemplate.empty()) {
            CustomDebug::LogError("ObjectPool on '" + pool->Owner().Name() + "' has no template");
            continue;
        }
        // The first pool found for a template wins; a later one is not registered, though its
        // component stays on its object.
        if (poolMap.count(pool->poolTemplate) != 0) {
            CustomDebug::LogError("Duplicate : " + pool->poolTemplate);
            continue;
        }
        pools.emplace_back(pool);
        poolMap[pool->poolTemplate] = pool;
    }
}

loom::Transform* PoolManager::PoolObjectsRoot() {
    // The handle is empty again once the root has been destroyed, so a new root is then made.
    if (!poolObjectsRoot_) poolObjectsRoot_ = &loom::SceneObject::Create("PoolObjectsRoot")->GetTransform();
    return poolObjectsRoot_.Get();
}

ObjectPool* PoolManager::FindPool(std::string_view templateName) const {
    const auto it = poolMap.find(templateName);
    // An entry whose pool was destroyed gives null, the same as no entry, and PoolForObject then
    // makes a replacement.
    return it == poolMap.end() ? nullptr : it->second.Get();
}

ObjectPool* PoolManager::PoolForObject(std::string_view templateName) {
    if (ObjectPool* pool = FindPool(templateName)) return pool;
    loom::SceneObject* holder = loom::SceneObject::Create(std::string(templateName) + "Pool", &Owner());
    holder->GetTransform().SetLocalPosition({0, 0, 0});
    auto* pool = holder->AddComponent<ObjectPool>();
    pool->poolTemplate = templateName;
    // A pool made here has preInstantiateCount 0 and starts empty, so without this flag its first
    // Pop would return null.
    pool->autoExtend = true;
    pools.emplace_back(pool);
    // Assignment rather than emplace, because a stale entry of a destroyed pool may still sit
    // under this name and must be overwritten.
    poolMap[pool->poolTemplate] = pool;
    return pool;
}

void PoolManager::RemoveObjectPool(ObjectPool* pool) {
    if (pool == nullptr) return;
    const loom::Handle<ObjectPool> handle(pool);
    pools.erase(std::remove(pools.begin(), pools.end(), handle), pools.end());
    const auto it = poolMap.find(pool->poolTemplate);
    // Another pool may be mapped under the same template, as when Awake left this one out as a
    // duplicate. Comparing handles keeps that pool's entry in place.
    if (it != poolMap.end() && it->second == handle) poolMap.erase(it);
}

loom::SceneObject* ObjectPoolHelper::Clone(std::string_view templateName, bool autocreatepool,
                                           const std::function<void(loom::SceneObject*)>& preAction) {
    loom::SceneObject* object = nullptr;
    // With autocreatepool false the manager is not asked at all, so even a template that already
    // has a pool gets a plain copy.
    if (ObjectPool* pool = autocreatepool ? PoolManager::Instance().PoolForObject(templateName) : nullptr) {
        object = pool->Pop(preAction);
    }
    // Also reached when a pool exists but Pop gave null, for example an empty scene pool without
    // autoExtend.
    if (object == nullptr) {
        object = loom::Templates::Instantiate(templateName);
        if (object != nullptr) object->SetName(std::string(templateName));
    }
    return object;
}

void ObjectPoolHelper::ReturnToPool(loom::SceneObject* object) {
    if (object == nullptr) return;
    if (auto* info = object->GetComponent<PoolableObjectInfo>()) {
        info->ReturnToPool();
    } else {
        // Plain copies have no pool to go back to unless their template carries the component.
        loom::Destroy(object);
    }
}

}  // namespace Modules::General::Obsolete
