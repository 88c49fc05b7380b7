/*
 * Owns the units of one template and moves them between the idle and work lists. A new unit is
 * registered with the pool by AddUnit, then StartWork lists it and lets the pool reparent it;
 * RestoreUnit reverses that step, and ClearList ends the unit's life.
 */
#include "core/helpers/Pool/UnitGroup.h"

#include <algorithm>

#include "core/helpers/Pool/Pool.h"
#include "engine/os/Log.h"
#include "engine/scene/Templates.h"

namespace Modules::General::Pool {

loom::SceneObject* UnitGroup::InstantiateTemplate() {
    return template_.empty() ? nullptr : loom::Templates::Instantiate(template_);
}

PoolUnit* UnitGroup::AddUnit(PoolTarget target) {
    units_.push_back(std::make_unique<PoolUnit>(std::move(target)));
    // This address stays valid as units_ grows, because the vector moves the owning pointers and
    // not the units.
    PoolUnit* unit = units_.back().get();
    unit->SetParentList(this);
    pool_->AddCreated(1);
    pool_->MarkUnit(unit->target().Key(), unit);
    return unit;
}

void UnitGroup::StartWork(PoolUnit* unit) {
    workList_.push_back(unit);
    unit->SetState(PoolUnitStateType::Work);
    pool_->OnTookUnit(unit);
}

void UnitGroup::RestoreUnit(PoolUnit* unit) {
    if (unit == nullptr || unit->State() != PoolUnitStateType::Work) return;
    const auto it = std::find(workList_.begin(), workList_.end(), unit);
    if (it == workList_.end()) return;
    workList_.erase(it);
    // Restored units join the back while TakeUnit takes the front: restore A, then B, and the next
    // take gives A.
    idleList_.push_back(unit);
    // Set before the pool's callback, so a component that restores the same unit again is ignored
    // by the state check above.
    unit->SetState(PoolUnitStateType::Idle);
    pool_->OnRestoreUnit(unit, restoreComponents_);
}

bool UnitGroup::Clear(bool clearWorkList) {
    ClearList(idleList_);
    if (clearWorkList) ClearList(workList_);
    return workList_.empty();
}

void UnitGroup::ClearList(std::vector<PoolUnit*>& list) {
    while (!list.empty()) {
        PoolUnit* unit = list.back();
        // The key is read from the unit, so this comes before the unit is freed below.
        pool_->UnmarkUnit(unit->target().Key());
        if (loom::SceneObject* object = unit->GetTargetGo()) loom::Destroy(object);
        pool_->AddCreated(-1);
        list.pop_back();
        units_.erase(std::find_if(units_.begin(), units_.end(), [unit](const auto& u) { return u.get() == unit; }));
    }
}

void UnitGroup::SetTemplate(std::string_view templateName) {
    if (!template_.empty()) {
        loom::Log::Error("You can't reset the template!");
        return;
    }
    template_ = templateName;
}

}  // namespace Modules::General::Pool
