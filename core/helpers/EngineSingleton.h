#pragma once

#include "core/helpers/CustomDebug.h"
#include "core/system/TypeBuilder.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

#include <mutex>
#include <string>
#include <vector>

namespace Modules::General {

// The per-type bookkeeping of the components of which one instance serves the run: the registered
// live instance, the count of instances created minus destroyed, and whether the instance was
// destroyed (then it is never made again for the rest of the run).
//
// Two ways reach the instance. SingletonBehaviour<T> registers instances as they awake and makes a
// missing one under "AutoSingletons" (GetSingleton, main thread only). The game's bases (Singleton,
// Zv::ZvSingleton) search the loaded scenes on first access instead and make a missing one on a
// persistent object of its own (FindOrCreatePersistent, under a per-type lock); any destroyed
// instance of T ends the singleton for them (MarkDestroyed).
template <class T>
class EngineSingleton {
public:
    EngineSingleton() = delete;

    // What FindOrCreatePersistent did on a first access.
    enum class Lookup { Found, FoundSeveral, Created };

    static constexpr const char* autocreateRooName = "AutoSingletons";

    // The persistent root object of made-on-demand instances: found by name, else made.
    static loom::Transform* AutocreateRoot() {
        if (!autoCreateRoot) {
            loom::SceneObject* root = loom::SceneObject::Find(autocreateRooName, true);
            if (!root) {
                root = loom::SceneObject::Create(autocreateRooName);
                loom::DontDestroyOnLoad(root);
            }
            autoCreateRoot = &root->GetTransform();
        }
        return autoCreateRoot.Get();
    }

    static void InternalAwake(T* instance) {
        globalInstanceCount += 1;
        if (globalInstanceCount > 1) {
            CustomDebug::LogWarning("More than one awake of SingletonBehaviour " + ClassName());
            return;
        }
        instanceT = instance;
    }

    static void InternalDestroy() {
        if (globalInstanceCount <= 0) {
            CustomDebug::LogWarning("More than one destroy of SingletonBehaviour " + ClassName());
            return;
        }
        globalInstanceCount -= 1;
        if (globalInstanceCount == 0) {
            destroySingletonCalled = true;
            instanceT.Reset();
        }
    }

    static bool HasFoundInstance() { return static_cast<bool>(instanceT); }

    static T* GetSingleton(bool autoCreate) {
        if (instanceT) return instanceT.Get();
        loom::Handle<T> taken;
        if (autoCreate && !destroySingletonCalled) {
            loom::SceneObject* object = loom::SceneObject::Create(ClassName());
            object->SetParent(&AutocreateRoot()->Owner(), false);
            T* component = object->AddComponent<T>();
            CustomDebug::LogWarning("Create singleton : " + ClassName());
            if (!component) CustomDebug::LogError("Auto created object does not have component " + ClassName());
            taken = component;
        }
        instanceT = taken;
        return instanceT.Get();
    }

    // Nothing once MarkDestroyed was called (`onDestroyed` hears each such access). Otherwise the
    // instance found before; else the first T in the loaded scenes; else a new T on a new object named
    // "(singleton) " followed by T's full name, kept across scene loads. `onFirst(Lookup, T*)` hears how
    // a first access ended. Concurrent first accesses make at most one; the lock is recursive, so a
    // component whose creation asks for its own instance finds it instead of deadlocking.
    template <class OnDestroyed, class OnFirst>
    static T* FindOrCreatePersistent(OnDestroyed&& onDestroyed, OnFirst&& onFirst) {
        if (destroySingletonCalled) {
            onDestroyed();
            return nullptr;
        }
        std::lock_guard lock(LookupLock());
        if (!instanceT) {
            const std::vector<T*> found = loom::SceneObject::FindComponents<T>();
            instanceT = found.empty() ? nullptr : found.front();
            if (found.size() > 1) {
                onFirst(Lookup::FoundSeveral, instanceT.Get());
            } else if (!instanceT) {
                loom::SceneObject* object = loom::SceneObject::Create();
                T* component = object->AddComponent<T>();
                instanceT = component;
                object->SetName("(singleton) " + FullName());
                loom::DontDestroyOnLoad(object);
                onFirst(Lookup::Created, component);
            } else {
                onFirst(Lookup::Found, instanceT.Get());
            }
        }
        return instanceT.Get();
    }

    // Any instance of T was destroyed: FindOrCreatePersistent answers nothing from now on.
    static void MarkDestroyed() { destroySingletonCalled = true; }

    static int GlobalInstanceCount() { return globalInstanceCount; }
    static bool DestroySingletonCalled() { return destroySingletonCalled; }

    // The simple class name of T (without namespace).
    static const std::string& ClassName() { return TypeOf<T>().Name(); }
    // With its namespaces, joined by "." ("Zv.TimeManager").
    static const std::string& FullName() { return TypeOf<T>().FullName(); }

    // Test hook: back to the state of a fresh run.
    static void ResetForTesting() {
        std::lock_guard lock(LookupLock());
        instanceT.Reset();
        globalInstanceCount = 0;
        destroySingletonCalled = false;
        autoCreateRoot.Reset();
    }

private:
    static std::recursive_mutex& LookupLock() {
        static std::recursive_mutex lock;
        return lock;
    }

    static inline loom::Handle<T> instanceT;
    static inline int globalInstanceCount = 0;
    static inline bool destroySingletonCalled = false;
    static inline loom::Handle<loom::Transform> autoCreateRoot;
};

}  // namespace Modules::General
