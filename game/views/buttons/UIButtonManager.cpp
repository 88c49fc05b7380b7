/*
 * Keeps the first manager to wake as the shared instance across scene loads.
 */
#include "game/views/buttons/UIButtonManager.h"

#include "engine/runtime/SceneObject.h"

void UIButtonManager::Awake() {
    if (instance) return;
    instance = this;
    loom::DontDestroyOnLoad(this);
}

void UIButtonManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}
