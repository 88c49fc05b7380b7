#pragma once

#include <mutex>

#include "game/services/SingletonState.h"

namespace Zv {

// The same as Singleton without its checks and log lines: no count of the instances found and
// nothing written.
template <class T>
class ZvSingleton : public loom::Component {
public:
    static T* Instance() {
        using S = singleton_detail::State<T>;
        if (S::applicationIsQuitting) return nullptr;
        std::lock_guard lock(S::Lock());
        if (!S::_instance) {
            S::_instance = loom::SceneObject::FindComponent<T>();
            if (!S::_instance) S::Create();
        }
        return S::_instance.Get();
    }

    static void ResetForTesting() {
        using S = singleton_detail::State<T>;
        std::lock_guard lock(S::Lock());
        S::_instance.Reset();
        S::applicationIsQuitting = false;
    }

protected:
    void OnDestroy() override { singleton_detail::State<T>::applicationIsQuitting = true; }
};

}  // namespace Zv
