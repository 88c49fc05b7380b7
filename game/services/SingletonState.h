#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"

namespace singleton_detail {

// The full name of T as the log lines print it: namespaces joined by "." ("Zv.TimeManager").
template <class T>
const std::string& TypeFullName() {
    static const std::string name = [] {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string text = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        for (std::size_t pos = text.find("::"); pos != std::string::npos; pos = text.find("::", pos))
            text.replace(pos, 2, ".");
        return text;
    }();
    return name;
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
