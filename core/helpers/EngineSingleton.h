#pragma once

#include "core/helpers/CustomDebug.h"
#include "core/system/TypeBuilder.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

#include <string>

namespace Modules::General {

// The per-type bookkeeping of SingletonBehaviour<T>: the registered live instance, the count of
// instances created minus destroyed, and whether the instance was destroyed (then it is never made
// again for the rest of the run). Main thread only.
template <class T>
class EngineSingleton {
public:
    EngineSingleton() = delete;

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

    static int GlobalInstanceCount() { return globalInstanceCount; }
    static bool DestroySingletonCalled() { return destroySingletonCalled; }

    // The simple class name of T (without namespace).
    static const std::string& ClassName() { return TypeOf<T>().Name(); }

    // Test hook: back to the state of a fresh run.
    static void ResetForTesting() {
        instanceT.Reset();
        globalInstanceCount = 0;
        destroySingletonCalled = false;
        autoCreateRoot.Reset();
    }

private:
    static inline loom::Handle<T> instanceT;
    static inline int globalInstanceCount = 0;
    static inline bool destroySingletonCalled = false;
    static inline loom::Handle<loom::Transform> autoCreateRoot;
};

}  // namespace Modules::General
