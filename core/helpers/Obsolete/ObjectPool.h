#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace Modules::General::Obsolete {

// A stack of copies of one object template (loom::Templates, by name). Idle copies are inactive, parked
// at GO_POOL_POSITION under Parent.
class ObjectPool : public loom::Component {
public:
    using PreAction = std::function<void(loom::SceneObject*)>;

    std::string poolTemplate;
    loom::Handle<loom::Transform> Parent;
    int preInstantiateCount = 0;
    bool autoExtend = false;
    int currentCount = 0;
    std::vector<loom::Handle<loom::SceneObject>> stack;
    loom::Vec3 GO_POOL_POSITION{0, 0, -1000};
    int countInPool = 0;

    // Parks the object: in pool, callbacks, pool position, under Parent (or the manager's objects root),
    // inactive.
    virtual void Push(loom::SceneObject* object);
    // The top copy (a new one when empty and autoExtend; null otherwise), active, after preAction and the
    // callbacks.
    virtual loom::SceneObject* Pop(const PreAction& preAction = {});
    virtual int GetObjectsCount() const { return static_cast<int>(stack.size()); }
    int GetStackLength() const { return static_cast<int>(stack.size()); }
    virtual void PushObject(loom::SceneObject* object) { stack.emplace_back(object); }
    // The top copy still alive (copies destroyed while parked are passed over); null when none.
    virtual loom::SceneObject* PopObject();
    loom::SceneObject* PopObjectForUnload() { return PopObject(); }
    // A new copy of the template named after it, with a PoolableObjectInfo that refers to this pool.
    // Throws InvalidOperationException when the pool has no template.
    virtual loom::SceneObject* CreateNewObject();

protected:
    void Start() override;
};

}  // namespace Modules::General::Obsolete
