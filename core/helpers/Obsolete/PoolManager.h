#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace Modules::General::Obsolete {

class ObjectPool;

// Finds or makes the ObjectPool of an object template; one live instance.
class PoolManager : public loom::Component {
public:
    // The live instance, else a new scene object "PoolManager" with one.
    static PoolManager& Instance();

    std::vector<loom::Handle<ObjectPool>> pools;
    std::map<std::string, loom::Handle<ObjectPool>, std::less<>> poolMap;

    // A root object "PoolObjectsRoot" made on first use.
    loom::Transform* PoolObjectsRoot();
    ObjectPool* FindPool(std::string_view templateName) const;
    // FindPool, else a new child object "<template>Pool" at the origin with an auto-extending pool.
    ObjectPool* PoolForObject(std::string_view templateName);
    void RemoveObjectPool(ObjectPool* pool);

protected:
    // Gathers the pools on its object and its children; a pool without template or with a template
    // already mapped is reported and left out.
    void Awake() override;

private:
    loom::Handle<loom::Transform> poolObjectsRoot_;
};

// Static clone-and-return facade.
struct ObjectPoolHelper {
    // A copy from the template's pool (made when autocreatepool), else a plain copy named after the
    // template (preAction is not called for it). Null when the template is unknown.
    static loom::SceneObject* Clone(std::string_view templateName, bool autocreatepool = true,
                                    const std::function<void(loom::SceneObject*)>& preAction = {});
    // Back to its pool when it has a PoolableObjectInfo; destroyed otherwise.
    static void ReturnToPool(loom::SceneObject* object);
};

}  // namespace Modules::General::Obsolete
