#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class SceneObject;
class Transform;
}  // namespace loom

// Lifts objects into a layer of their own while its object is active (a popup over them): on each
// activation the listed objects move under a holder placed right after this object among its
// siblings (made the first time, named after this object followed by "ObjectsParent"); on
// deactivation each goes back to the parent it had.
class AutoParentChanger : public loom::Component {
public:
    std::vector<loom::Handle<loom::SceneObject>> objectsToMove;

    loom::SceneObject* Holder() const { return parent.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<loom::Handle<loom::SceneObject>> objectsParent;
    loom::Handle<loom::SceneObject> parent;
};
