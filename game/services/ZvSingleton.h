#pragma once

#include "core/helpers/EngineSingleton.h"
#include "engine/runtime/Component.h"

namespace Zv {

// The same as Singleton without its log lines: nothing written on any access.
template <class T>
class ZvSingleton : public loom::Component {
public:
    static T* Instance() {
        using S = Modules::General::EngineSingleton<T>;
        return S::FindOrCreatePersistent([] {}, [](typename S::Lookup, T*) {});
    }

    static void ResetForTesting() { Modules::General::EngineSingleton<T>::ResetForTesting(); }

protected:
    void OnDestroy() override { Modules::General::EngineSingleton<T>::MarkDestroyed(); }
};

}  // namespace Zv
