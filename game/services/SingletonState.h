#pragma once

#include <mutex>
#include <string>

#include "core/system/TypeBuilder.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"

namespace singleton_detail {

// The full name of T as the log lines print it: namespaces joined by "." ("Zv.TimeManager").
template <class T>
const std::string& TypeFullName() {
    return Modules::General::TypeOf<T>().FullName();
}

// The state both singleton bases keep per component type T.
template <class T>
struct State {
    static inline loom::Handle<T> _instance;
    static inline bool applicationIsQuitting = false;

    // Created when the class of that T is first used. Recursive, so that a component whose creation
    // notification asks for its own instance finds it instead of deadlocking.
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }

    static T* Create() {
        loom::SceneObject* object = loom::SceneObject::Create();
        T* component = object->AddComponent<T>();
        _instance = component;
        object->SetName("(singleton) " + TypeFullName<T>());
        loom::DontDestroyOnLoad(object);
        return component;
    }
};

}  // namespace singleton_detail
