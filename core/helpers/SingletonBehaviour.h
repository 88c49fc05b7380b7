#pragma once

#include "core/helpers/EngineSingleton.h"
#include "engine/runtime/Component.h"

namespace Modules::General {

class ISingletonBehaviour {
public:
    virtual ~ISingletonBehaviour() = default;
    virtual bool IsSingletonObject() const = 0;
};

// Base of scene components of which one live instance serves the whole run (T is the derived class).
// The instance is either placed in a scene, where it registers itself when it awakes, or made on first
// demand on a new object named after the class under the persistent root "AutoSingletons". Once the
// registered instance was destroyed, Instance answers nothing for the rest of the run, so teardown
// never brings it back. A derived class that overrides Awake or OnDestroy calls the base's.
template <class T>
class SingletonBehaviour : public loom::Component, public ISingletonBehaviour {
public:
    static T* Instance() { return EngineSingleton<T>::GetSingleton(true); }
    static T* InstanceIfExist() { return EngineSingleton<T>::GetSingleton(false); }
    static bool HasFoundInstance() { return EngineSingleton<T>::HasFoundInstance(); }

    // False opts a derived class out of the bookkeeping.
    bool IsSingletonObject() const override { return true; }

protected:
    void Awake() override {
        if (IsSingletonObject()) EngineSingleton<T>::InternalAwake(static_cast<T*>(this));
    }
    void OnDestroy() override {
        if (IsSingletonObject()) EngineSingleton<T>::InternalDestroy();
    }
};

}  // namespace Modules::General
