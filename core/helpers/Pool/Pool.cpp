/*
 * Sorts pooled units into one group per template name or plain key and routes takes, restores and
 * clears to the right group. A take goes through GroupFor, which makes missing groups; a restore
 * goes from the target's key through the mark table to its unit and then that unit's group. Groups
 * call back into OnTookUnit and OnRestoreUnit to move scene objects between the manager's anchors.
 */
#include "core/helpers/Pool/Pool.h"

#include <vector>

#include "core/helpers/Pool/PoolManager.h"

namespace Modules::General::Pool {

UnitGroup& Pool::GroupFor(const PoolTemplateKey& key) {
    auto& slot = poolCache_[key];
    if (!slot) {
        slot = std::make_unique<UnitGroup>(this);
        slot->SetRestoreComponents(restoreComponentsByDefault_);
    }
    return *slot;
}

UnitGroup& Pool::GetUnitGroup(std::string_view templateName) {
    const PoolTemplateKey key{true, std::string(templateName), 0};
    // Must be checked before GroupFor, which inserts the entry. Setting the template again on an
    // existing group would log an error.
    const bool isNew = poolCache_.find(key) == poolCache_.end();
    UnitGroup& group = GroupFor(key);
    if (isNew) group.SetTemplate(templateName);
    return group;
}

UnitGroup& Pool::GetUnitGroup(std::uint64_t plainKey) { return GroupFor({false, {}, plainKey}); }

void Pool::SetRestoreComponentsByDefault(bool value, bool applyForAlreadyCreatedGroups) {
    restoreComponentsByDefault_ = value;
    if (!applyForAlreadyCreatedGroups) return;
    for (auto& [key, group] : poolCache_) group->SetRestoreComponents(value);
}

void Pool::SetRestoreComponentsForObject(std::string_view templateName, bool value) {
    // Makes the group if needed, so the switch can be set before the first take.
    GetUnitGroup(templateName).SetRestoreComponents(value);
}

bool Pool::Restore(const loom::Object* target) {
    if (target == nullptr) return false;
    // A unit taken as a component is marked under that component's id, so its scene object is not
    // found here.
    return RestoreByKey(PoolTargetKey::Of(target));
}

bool Pool::RestoreByKey(const PoolTargetKey& key) {
    const auto it = unitGroupMark_.find(key);
    if (it == unitGroupMark_.end()) return false;
    // The group ignores a unit that is already idle, so a second restore of the same target still
    // answers true.
    it->second->Restore();
    return true;
}

void Pool::ClearGroupByKey(const PoolTemplateKey& key, bool clearWorkList) {
    const auto it = poolCache_.find(key);
    if (it == poolCache_.end()) return;
    // A group with working units stays, because those units point back to it.
    if (it->second->Clear(clearWorkList)) poolCache_.erase(it);
}

void Pool::ClearGroup(std::string_view templateName, bool clearWorkList) {
    ClearGroupByKey({true, std::string(templateName), 0}, clearWorkList);
}

void Pool::ClearGroup(std::uint64_t plainKey, bool clearWorkList) { ClearGroupByKey({false, {}, plainKey}, clearWorkList); }

bool Pool::Clear(bool clearWorkList) {
    // Keys are copied first, since erasing groups while iterating over the map would invalidate
    // the loop's iterator.
    std::vector<PoolTemplateKey> keys;
    for (const auto& [key, group] : poolCache_) keys.push_back(key);
    bool allCleared = true;
    for (const PoolTemplateKey& key : keys) {
        const auto it = poolCache_.find(key);
        if (it == poolCache_.end()) continue;
        if (it->second->Clear(clearWorkList)) {
            poolCache_.erase(it);
        } else {
            allCleared = false;
        }
    }
    return allCleared;
}

void Pool::OnTookUnit(PoolUnit* unit) {
    loom::SceneObject* object = unit->GetTargetGo();
    if (object != nullptr && poolManager_->WorkAnchor() != nullptr) object->GetTransform().SetParent(poolManager_->WorkAnchor());
}

void Pool::OnRestoreUnit(PoolUnit* unit, bool restoreComponents) {
    loom::SceneObject* object = unit->GetTargetGo();
    if (object == nullptr) return;
    if (restoreComponents) {
        // Components reset before the object moves under the inactive anchor. Units for plain
        // objects have already left above.
        for (IPoolRestorable* restorable : object->GetComponents<IPoolRestorable>()) restorable->Restore();
    }
    if (poolManager_->IdleAnchor() != nullptr) object->GetTransform().SetParent(poolManager_->IdleAnchor());
}

}  // namespace Modules::General::Pool
