/*
 * Finds the scene object behind a unit, directly or through its component, and passes restores to
 * the group that keeps the lists.
 */
#include "core/helpers/Pool/PoolUnit.h"

#include "core/helpers/Pool/UnitGroup.h"

namespace Modules::General::Pool {

loom::SceneObject* PoolUnit::GetTargetGo() const {
    if (loom::SceneObject* object = target_.SceneObject()) return object;
    if (loom::Component* component = target_.Component()) return &component->Owner();
    return nullptr;
}

void PoolUnit::Restore() {
    if (parentList_ != nullptr) parentList_->RestoreUnit(this);
}

}  // namespace Modules::General::Pool
