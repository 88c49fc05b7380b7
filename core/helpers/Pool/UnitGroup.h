#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include <string>
#include <string_view>

#include "core/helpers/Pool/PoolUnit.h"

namespace Modules::General::Pool {

class Pool;

// The units made from one template, split into idle and working ones.
class UnitGroup {
public:
    explicit UnitGroup(Pool* pool) : pool_(pool) {}
    UnitGroup(const UnitGroup&) = delete;
    UnitGroup& operator=(const UnitGroup&) = delete;

    // The first idle unit (a new one when none is idle) moved to work; its target as T, or null when
    // there is none or it is not a T. Scene objects and components come from copies of the group's
    // object template (loom::Templates); any other T is a plain object made by its default constructor
    // (answered as a shared pointer).
    template <class T>
    auto TakeUnit() {
        PoolUnit* unit = nullptr;
        if (idleList_.empty()) {
            unit = CreateNewUnit<T>();
        } else {
            unit = idleList_.front();
            idleList_.erase(idleList_.begin());
        }
        if (unit != nullptr) StartWork(unit);
        return Answer<T>(unit);
    }

    // Only for a working unit: back to the idle list, Idle, and the pool's OnRestoreUnit.
    void RestoreUnit(PoolUnit* unit);
    // Clears the idle list, and the work list too with clearWorkList; true when no unit works any more.
    bool Clear(bool clearWorkList);
    // Sets the object template (by its registered name) once; a second one is refused with an error
    // line, an empty name changes nothing.
    void SetTemplate(std::string_view templateName);
    void SetRestoreComponents(bool value) { restoreComponents_ = value; }

    Pool* pool() const { return pool_; }
    const std::vector<PoolUnit*>& idleList() const { return idleList_; }
    const std::vector<PoolUnit*>& workList() const { return workList_; }
    const std::string& objectTemplate() const { return template_; }
    bool restoreComponents() const { return restoreComponents_; }

private:
    template <class T>
    static constexpr bool kEngineType = std::is_same_v<T, loom::SceneObject> || std::is_base_of_v<loom::Component, T>;

    template <class T>
    PoolUnit* CreateNewUnit() {
        if constexpr (std::is_same_v<T, loom::SceneObject>) {
            loom::SceneObject* copy = InstantiateTemplate();
            return copy ? AddUnit(PoolTarget(copy)) : nullptr;
        } else if constexpr (std::is_base_of_v<loom::Component, T>) {
            loom::SceneObject* copy = InstantiateTemplate();
            if (copy == nullptr) return nullptr;
            loom::Component* component = copy->GetComponent<T>();
            if (component == nullptr) component = &copy->GetTransform();
            return AddUnit(PoolTarget(component));
        } else {
            static_assert(std::is_default_constructible_v<T>, "plain pooled objects need a default constructor");
            return AddUnit(PoolTarget(std::make_shared<T>()));
        }
    }

    template <class T>
    auto Answer(PoolUnit* unit) {
        if constexpr (std::is_same_v<T, loom::SceneObject>) {
            return unit ? unit->target().SceneObject() : nullptr;
        } else if constexpr (std::is_base_of_v<loom::Component, T>) {
            return unit ? dynamic_cast<T*>(unit->target().Component()) : nullptr;
        } else {
            if (unit == nullptr || unit->target().PlainType() != typeid(T)) return std::shared_ptr<T>();
            return std::static_pointer_cast<T>(unit->target().Plain());
        }
    }

    loom::SceneObject* InstantiateTemplate();
    PoolUnit* AddUnit(PoolTarget target);
    void StartWork(PoolUnit* unit);
    void ClearList(std::vector<PoolUnit*>& list);

    Pool* pool_;
    std::vector<std::unique_ptr<PoolUnit>> units_;  // owns every unit of the group
    std::vector<PoolUnit*> idleList_;
    std::vector<PoolUnit*> workList_;
    std::string template_;
    bool restoreComponents_ = true;
};

}  // namespace Modules::General::Pool
