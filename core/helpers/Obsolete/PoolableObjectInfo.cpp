/*
 * Links a copy to its pool: ReturnToPool hands the object to the pool's Push, and GetPool looks up
 * or creates a pool by the object's name when the reference is empty.
 */
#include "core/helpers/Obsolete/PoolableObjectInfo.h"

#include "core/helpers/Obsolete/ObjectPool.h"
#include "core/helpers/Obsolete/PoolManager.h"
#include "engine/runtime/SceneObject.h"

namespace Modules::General::Obsolete {

void PoolableObjectInfo::ReturnToPool() {
    // A second push would put the object on the stack twice, and two Pops would then hand out the
    // same copy.
    if (ObjectPool* pool = poolReference.Get(); pool != nullptr && !inPool) pool->Push(&Owner());
}

ObjectPool* PoolableObjectInfo::GetPool() {
    CheckPool();
    return poolReference.Get();
}

void PoolableObjectInfo::CheckPool() {
    if (!poolReference) poolReference = PoolManager::Instance().PoolForObject(Owner().Name());
}

loom::Transform& PoolableObjectInfo::CachedTransform() {
    if (!cachedTransform_) cachedTransform_ = &GetTransform();
    return *cachedTransform_;
}

}  // namespace Modules::General::Obsolete
