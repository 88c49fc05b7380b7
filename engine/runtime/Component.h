#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loom {

class Engine;
class SceneObject;
class Transform;
class Routine;

// Returned by Component::StartRoutine; empty when the routine was refused.
struct RoutineRef {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineRef&) const = default;
};

// Behaviour attached to a scene object. Create with SceneObject::AddComponent<T>(args...); the object
// owns it. The owner is already set while the constructor runs.
//
// Lifecycle, called by the engine on the main thread:
//   Awake       once, when the component first finds its object active in the hierarchy (at once
//               inside AddComponent on an active object, else when the object is first activated);
//   OnEnable    after Awake, and whenever the component becomes enabled and active again;
//   Start       once, before the first Update it gets (in the next update pass);
//   FixedUpdate at the fixed rate (Time::FixedDeltaTime), before Update;
//   Update, LateUpdate  every frame while enabled and active;
//   OnDisable   when disabled, its object or an ancestor is deactivated, or it is about to be destroyed;
//   OnDestroy   once, before deletion, only when Awake ran.
// Disabling or deactivation stops the component's routines. Application events (pause, focus, quit) go to every
// enabled component on an active object.
//
// Update, LateUpdate and FixedUpdate cost nothing for components that do not override them: the base
// versions take the component off that pass the first time they run (so an override should not call
// Component::Update itself).
class Component : public Object {
public:
    Component();
    ~Component() override;

    // The scene object this component is attached to.
    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, its object active in the hierarchy, and awake.
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }

    // Shorthands for the owner's lookups.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Per-frame routines (see Routine.h). The first step runs at once inside StartRoutine. Refused (an
    // empty ref and a log line) while the component is disabled or its object inactive; allowed from
    // Awake on.
    RoutineRef StartRoutine(Routine routine);
    void StopRoutine(RoutineRef routine);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineRef routine) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { wants_ &= ~kWantsFixedUpdate; }
    virtual void Update() { wants_ &= ~kWantsUpdate; }
    virtual void LateUpdate() { wants_ &= ~kWantsLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineRunner;

    enum Wants : std::uint8_t { kWantsUpdate = 1, kWantsLateUpdate = 2, kWantsFixedUpdate = 4 };

    void Activate();    // awake if needed, enable if enabled and the object is active
    void Deactivate();  // disable if currently active and enabled
    Engine& GetEngine() const;

    SceneObject* owner_;
    bool enabled_ = true;
    bool awake_ = false;
    bool activeAndEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;  // OnDestroy ran
    std::uint8_t wants_ = kWantsUpdate | kWantsLateUpdate | kWantsFixedUpdate;
    std::uint32_t routineCount_ = 0;
    std::size_t updateSlot_ = SIZE_MAX;
};

}  // namespace loom

#include "engine/runtime/SceneObject.h"
