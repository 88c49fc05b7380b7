#pragma once

#include "core/helpers/EngineSingleton.h"
#include "engine/os/Log.h"
#include "engine/runtime/Component.h"

// Base of the game's scene components of which one instance serves the whole run. Instance finds
// the instance placed in a scene or creates a persistent one on first access; once any component of
// type T was destroyed (as at application quit) it answers nothing for the rest of the run. The
// bookkeeping is the service layer's (Modules::General::EngineSingleton); this base adds its log lines.
// A derived class that overrides OnDestroy must call Singleton<T>::OnDestroy.
template <class T>
class Singleton : public loom::Component {
public:
    static T* Instance() {
        using S = Modules::General::EngineSingleton<T>;
        return S::FindOrCreatePersistent(
            [] {
                loom::Log::Warning("[Singleton] Instance '" + S::FullName() +
                                   "' already destroyed on application quit. Won't create again - returning null.");
            },
            [](typename S::Lookup lookup, T* instance) {
                switch (lookup) {
                case S::Lookup::FoundSeveral:
                    loom::Log::Error(
                        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                        "Reopenning the scene might fix it.");
                    break;
                case S::Lookup::Created:
                    loom::Log::Info("[Singleton] An instance of " + S::FullName() + " is needed in the scene, so '" +
                                    instance->Owner().Name() + "' was created with DontDestroyOnLoad.");
                    break;
                case S::Lookup::Found:
                    loom::Log::Info("[Singleton] Using instance already created: " + instance->Owner().Name());
                    break;
                }
            });
    }

    // Test hook: forgets the instance and the destroyed mark of T, as at the start of a run.
    static void ResetForTesting() { Modules::General::EngineSingleton<T>::ResetForTesting(); }

protected:
    void OnDestroy() override { Modules::General::EngineSingleton<T>::MarkDestroyed(); }
};
