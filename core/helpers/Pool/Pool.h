#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <string_view>

#include "core/helpers/Pool/UnitGroup.h"

namespace Modules::General::Pool {

class PoolManager;

// What a group is made for: an object template (by name), or a plain key for pooled plain objects.
struct PoolTemplateKey {
    bool sceneTemplate = false;
    std::string name;
    std::uint64_t plainKey = 0;
    auto operator<=>(const PoolTemplateKey&) const = default;
};

// One named pool: per template a group of units; working scene objects hang under the manager's work
// anchor, idle ones under its hidden idle anchor.
class Pool {
public:
    explicit Pool(PoolManager* poolManager) : poolManager_(poolManager) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A scene object (T = loom::SceneObject) or a component (T derived from loom::Component) of a copy of
    // the object template, reused when one is idle; null when the template is unknown or makes nothing.
    template <class T>
    T* TakeObject(std::string_view templateName) {
        static_assert(std::is_same_v<T, loom::SceneObject> || std::is_base_of_v<loom::Component, T>);
        return GetUnitGroup(templateName).template TakeUnit<T>();
    }
    loom::SceneObject* TakeSceneObject(std::string_view templateName) {
        return TakeObject<loom::SceneObject>(templateName);
    }
    // A plain object of type T pooled under the key (made by its default constructor when none is idle).
    template <class T>
    std::shared_ptr<T> TakeObject(std::uint64_t plainKey) {
        static_assert(!std::is_base_of_v<loom::Object, T>, "engine objects come from a template");
        return GetUnitGroup(plainKey).template TakeUnit<T>();
    }

    // The group of the template or key, made (with the default restore switch) when absent.
    UnitGroup& GetUnitGroup(std::string_view templateName);
    UnitGroup& GetUnitGroup(std::uint64_t plainKey);

    void SetRestoreComponentsByDefault(bool value, bool applyForAlreadyCreatedGroups);
    void SetRestoreComponentsForObject(std::string_view templateName, bool value);

    // When the target is a unit of this pool, its group restores it and the answer is true.
    bool Restore(const loom::Object* target);
    template <class T>
    bool Restore(const std::shared_ptr<T>& target) {
        return RestoreByKey(PoolTargetKey::Of(static_cast<const void*>(target.get())));
    }

    // The group's Clear; a fully cleared group is removed.
    void ClearGroup(std::string_view templateName, bool clearWorkList);
    void ClearGroup(std::uint64_t plainKey, bool clearWorkList);
    // Every group cleared in turn, the fully cleared ones removed; true when all were fully cleared.
    bool Clear(bool clearWorkList);

    void MarkUnit(const PoolTargetKey& target, PoolUnit* unit) { unitGroupMark_[target] = unit; }
    void UnmarkUnit(const PoolTargetKey& target) { unitGroupMark_.erase(target); }
    // The unit's scene object, when it has one, moves under the work anchor.
    void OnTookUnit(PoolUnit* unit);
    // With restoreComponents, Restore on the IPoolRestorable components of the unit's scene object; the
    // object moves under the idle anchor.
    void OnRestoreUnit(PoolUnit* unit, bool restoreComponents);

    // Units made and not yet destroyed by this pool.
    int CreatedCount() const { return createdCount_; }
    void AddCreated(int delta) { createdCount_ += delta; }
    PoolManager* poolManager() const { return poolManager_; }
    bool restoreComponentsByDefault() const { return restoreComponentsByDefault_; }
    std::size_t GroupCount() const { return poolCache_.size(); }

private:
    UnitGroup& GroupFor(const PoolTemplateKey& key);
    bool RestoreByKey(const PoolTargetKey& key);
    void ClearGroupByKey(const PoolTemplateKey& key, bool clearWorkList);

    PoolManager* poolManager_;
    std::map<PoolTemplateKey, std::unique_ptr<UnitGroup>> poolCache_;
    std::map<PoolTargetKey, PoolUnit*> unitGroupMark_;
    bool restoreComponentsByDefault_ = true;
    int createdCount_ = 0;
};

}  // namespace Modules::General::Pool
