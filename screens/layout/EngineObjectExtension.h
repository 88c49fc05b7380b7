#pragma once

#include "engine/runtime/Handle.h"

// Whether a handle is empty in itself: true only when it was never given an object, not when the
// object it was given has been destroyed since (that handle reads as empty but is not "really" null).
namespace EngineObjectExtension {

template <class T>
bool IsRealNull(const loom::Handle<T>& handle) {
    return !handle.WasSet();
}

}  // namespace EngineObjectExtension
