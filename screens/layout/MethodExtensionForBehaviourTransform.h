#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/SceneObject.h"

// The T component of the component's scene object, added when it has none.
namespace MethodExtensionForBehaviourTransform {

template <class T>
T* GetOrAddComponent(loom::Component& component) {
    loom::SceneObject& owner = component.Owner();
    if (T* existing = owner.GetComponent<T>()) return existing;
    return owner.AddComponent<T>();
}

}  // namespace MethodExtensionForBehaviourTransform
