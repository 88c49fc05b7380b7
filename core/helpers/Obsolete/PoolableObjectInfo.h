#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace Modules::General::Obsolete {

class ObjectPool;

// Sits on every pooled copy: which pool it belongs to and whether it is parked there.
class PoolableObjectInfo : public loom::Component {
public:
    loom::Handle<ObjectPool> poolReference;
    bool inPool = false;
    float distanceToPutToPoolX = 0;
    float distanceToPutToPoolRightX = 0;
    float distanceToPutToPoolY = 0;
    float distanceToPutToPoolZ = -30;
    bool checkX = true;
    bool checkRightX = true;
    bool checkY = true;
    bool checkZ = true;
    bool isDisappearDistanceZFixed = false;
    bool checkLifeTime = false;
    float lifeTime = 0;
    float lifeTimeCounter = 0;

    // Its pool's Push of its object, when it has a pool and is not parked.
    void ReturnToPool();
    ObjectPool* GetPool();
    // Without a pool: the manager's pool for the template of the object's name (copies carry it).
    void CheckPool();
    loom::Transform& CachedTransform();

private:
    loom::Handle<loom::Transform> cachedTransform_;
};

}  // namespace Modules::General::Obsolete
