/*
 * Destroys the owner through a delayed call that StartRemoveTimer replaces when called again; the
 * call holds a handle and does nothing once the component is gone.
 */
#include "game/views/small/RemoveObject.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"

void RemoveObject::Start() {
    if (startTimerFromStart) StartRemoveTimer();
}

void RemoveObject::StartRemoveTimer() {
    if (timer_) timer_->Kill();  // a later call starts the time again
    auto self = loom::Handle<RemoveObject>(this);
    timer_ = loom::Tw::BelongTo(loom::Tweens::DelayedCall(removeTime, [self] {
        if (self) self->Remove();
    }), &Owner()).Ref();
}

void RemoveObject::Remove() { loom::Destroy(&Owner()); }
