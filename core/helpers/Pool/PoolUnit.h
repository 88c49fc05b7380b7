#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <typeindex>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"

namespace Modules::General::Pool {

class UnitGroup;

enum class PoolUnitStateType { None = 0, Idle = 1, Work = 2 };

// Components that reset themselves when their object returns to the pool.
class IPoolRestorable {
public:
    virtual ~IPoolRestorable() = default;
    virtual void Restore() = 0;
};

// What a unit pools: a scene object, a component on one, or a plain object (kept alive by the unit).
// Targets are told apart by their key: the instance id of an engine object (never reused), the address
// of a plain object.
struct PoolTargetKey {
    bool engineObject = false;
    std::uint64_t value = 0;
    auto operator<=>(const PoolTargetKey&) const = default;

    static PoolTargetKey Of(const loom::Object* object) { return {true, object ? object->InstanceId() : 0}; }
    static PoolTargetKey Of(const void* plain) { return {false, reinterpret_cast<std::uintptr_t>(plain)}; }
};

class PoolTarget {
public:
    PoolTarget() = default;
    explicit PoolTarget(loom::SceneObject* object) : sceneObject_(object), key_(PoolTargetKey::Of(object)) {}
    explicit PoolTarget(loom::Component* component) : component_(component), key_(PoolTargetKey::Of(component)) {}
    template <class T>
    explicit PoolTarget(std::shared_ptr<T> plain)
        : plain_(std::move(plain)), plainType_(typeid(T)), key_(PoolTargetKey::Of(static_cast<const void*>(plain_.get()))) {}

    const PoolTargetKey& Key() const { return key_; }

    loom::SceneObject* SceneObject() const { return sceneObject_.Get(); }
    loom::Component* Component() const { return component_.Get(); }
    const std::shared_ptr<void>& Plain() const { return plain_; }
    std::type_index PlainType() const { return plainType_; }
    bool IsEngineObject() const { return sceneObject_.WasSet() || component_.WasSet(); }

private:
    loom::Handle<loom::SceneObject> sceneObject_;
    loom::Handle<loom::Component> component_;
    std::shared_ptr<void> plain_;
    std::type_index plainType_ = typeid(void);
    PoolTargetKey key_;
};

// One pooled object.
class PoolUnit {
public:
    explicit PoolUnit(PoolTarget target) : target_(std::move(target)) {}

    const PoolTarget& target() const { return target_; }
    UnitGroup* parentList() const { return parentList_; }
    PoolUnitStateType State() const { return state_; }
    void SetState(PoolUnitStateType state) { state_ = state; }

    // The target when it is a scene object, the target's scene object when it is a component, else none.
    loom::SceneObject* GetTargetGo() const;
    // Its group's RestoreUnit, when it has a group.
    void Restore();
    void SetParentList(UnitGroup* group) { parentList_ = group; }

private:
    PoolTarget target_;
    UnitGroup* parentList_ = nullptr;
    PoolUnitStateType state_ = PoolUnitStateType::Idle;
};

}  // namespace Modules::General::Pool
