/*
 * Moves a component between its inactive and active states and ties its routines to them.
 * SceneObject creates it with the owner already set; Activate and Deactivate then keep the
 * engine's update list, the start queue and the callbacks in step with activeAndEnabled_. User
 * callbacks can change that state while they run, so the flags are set before each call.
 */
#include "engine/runtime/Component.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Guarded.h"
#include "engine/runtime/Routine.h"
#include "engine/os/Log.h"

#include <stdexcept>

namespace loom {

Component::Component() : owner_(SceneObject::NextOwner()) {
    if (!owner_) throw std::logic_error("loom::Component can only be made by SceneObject::AddComponent");
}

Component::~Component() {
    // With no list slot and no routines there is nothing to undo, and the engine is not touched.
    if (updateSlot_ != SIZE_MAX || routineCount_ > 0) {
        Engine& engine = GetEngine();
        engine.Unregister(this);
        if (routineCount_ > 0) engine.routines_->StopAll(this);
    }
}

Engine& Component::GetEngine() const { return owner_->GetEngine(); }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

const std::string& Component::Name() const { return owner_->Name(); }

// On an inactive object only the flag changes, because Activate and Deactivate both return early.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) Activate();
    else Deactivate();
}


void Component::Activate() {
    if (destroyed_ || !owner_->ActiveInHierarchy()) return;
    if (!awake_) {
        awake_ = true;
        detail::Guarded(*this, "Awake", [this] { Awake(); });
    }
    if (destroyed_ || !owner_->ActiveInHierarchy() || !enabled_) {
        // Awake may start routines and then disable its object or itself.
        if (routineCount_ > 0 && !activeAndEnabled_) GetEngine().routines_->StopAll(this);
        return;
    }
    // Awake may switch the component off and on again; the nested Activate then has already
    // enabled it, and OnEnable must not run twice.
    if (activeAndEnabled_) return;
    activeAndEnabled_ = true;
    Engine& engine = GetEngine();
    engine.Register(this);
    // A component disabled before its Start may still sit in the queue, so both flags are checked
    // to avoid a second entry.
    if (!started_ && !startQueued_) engine.QueueStart(this);
    detail::Guarded(*this, "OnEnable", [this] { OnEnable(); });
}

void Component::Deactivate() {
    if (!activeAndEnabled_) return;
    activeAndEnabled_ = false;
    Engine& engine = GetEngine();
    engine.Unregister(this);
    if (routineCount_ > 0) engine.routines_->StopAll(this);
    detail::Guarded(*this, "OnDisable", [this] { OnDisable(); });
}

RoutineRef Component::StartRoutine(Routine routine) {
    // Also allowed during Awake, before the component counts as active and enabled.
    if (!enabled_ || destroyed_ || !owner_->ActiveInHierarchy()) {
        Log::Warning("StartRoutine refused: a component of '" + Name() + "' is not active and enabled");
        return {};
    }
    return GetEngine().routines_->Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineRef routine) {
    if (routine && routineCount_ > 0) GetEngine().routines_->Stop(this, routine);
}

void Component::StopAllRoutines() {
    if (routineCount_ > 0) GetEngine().routines_->StopAll(this);
}

bool Component::IsRoutineRunning(RoutineRef routine) const {
    return routine && routineCount_ > 0 && GetEngine().routines_->IsRunning(routine);
}

}  // namespace loom
