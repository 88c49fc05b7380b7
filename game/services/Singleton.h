#pragma once

#include <mutex>
#include <vector>

#include "engine/os/Log.h"
#include "game/services/SingletonState.h"

// Base of the game's scene components of which one instance serves the whole run. Instance finds
// the instance placed in a scene or creates a persistent one on first access; once any component of
// type T was destroyed (as at application quit) it answers nothing for the rest of the run.
// A derived class that overrides OnDestroy must call Singleton<T>::OnDestroy.
template <class T>
class Singleton : public loom::Component {
public:
    static T* Instance() {
        using S = singleton_detail::State<T>;
        if (S::applicationIsQuitting) {
            loom::Log::Warning("[Singleton] Instance '" + singleton_detail::TypeFullName<T>() +
                               "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(S::Lock());
        if (!S::_instance) {
            const std::vector<T*> found = loom::SceneObject::FindComponents<T>();
            S::_instance = found.empty() ? nullptr : found.front();
            if (found.size() > 1) {
                loom::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it.");
            } else if (!S::_instance) {
                T* created = S::Create();
                loom::Log::Info("[Singleton] An instance of " + singleton_detail::TypeFullName<T>() +
                                " is needed in the scene, so '" + created->Owner().Name() +
                                "' was created with DontDestroyOnLoad.");
            } else {
                loom::Log::Info("[Singleton] Using instance already created: " + S::_instance->Owner().Name());
            }
        }
        return S::_instance.Get();
    }

    // Test hook: forgets the instance and the destroyed mark of T, as at the start of a run.
    static void ResetForTesting() {
        using S = singleton_detail::State<T>;
        std::lock_guard lock(S::Lock());
        S::_instance.Reset();
        S::applicationIsQuitting = false;
    }

protected:
    void OnDestroy() override { singleton_detail::State<T>::applicationIsQuitting = true; }
};
