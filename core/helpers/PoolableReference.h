#pragma once

// A reference to a component of a pooled object that reads as empty once that object went back to its
// pool or was handed out again.

#include <cstdint>

#include "core/helpers/CustomDebug.h"
#include "core/helpers/Obsolete/IPoolCallback.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"

namespace Modules::General::HelperClasses {

// Counts how often its object was taken from its pool and tells whether it is back there. Follows an
// ObjectPool through its callbacks; other pool code can call MarkTaken / MarkReturned.
class PoolableObject : public loom::Component, public Obsolete::IPoolCallback {
public:
    std::int64_t UsageCount() const { return _usageCount; }
    bool IsAvailableForPooling() const { return _isAvailableForPooling; }

    void MarkTaken() {
        ++_usageCount;
        _isAvailableForPooling = false;
    }
    void MarkReturned() { _isAvailableForPooling = true; }

    void OnCreateFromPool() override {}
    void OnReturnToPool() override {}
    void OnPop() override { MarkTaken(); }
    void OnPush() override { MarkReturned(); }

private:
    std::int64_t _usageCount = 0;
    bool _isAvailableForPooling = false;
};

template <class T>
class PoolableReference {
public:
    PoolableReference() { Reset(); }
    explicit PoolableReference(T* component) { Set(component); }
    PoolableReference(const PoolableReference&) = default;
    PoolableReference& operator=(const PoolableReference&) = default;

    void Reset() {
        _objComponent.Reset();
        _pooledObj.Reset();
        _initialUsageCount = 0;
    }

    void Set(T* component) { Set(component, false); }

    // Without a PoolableObject on the component's object: allowed with allowNonePoolable (the reference
    // then never expires), else an error line (the component is kept).
    void Set(T* component, bool allowNonePoolable) {
        if (component == nullptr) {
            Reset();
            return;
        }
        _objComponent = component;
        _pooledObj = component->Owner().template GetComponent<PoolableObject>();
        if (PoolableObject* pooled = _pooledObj.Get()) {
            _initialUsageCount = pooled->UsageCount();
        } else if (allowNonePoolable) {
            _initialUsageCount = 0;
        } else {
            CustomDebug::LogError("Object for PoolableReference must be poolable");
        }
    }

    // The component while its object is still on the same use; null once it was returned or reused.
    T* Get() {
        T* component = _objComponent.Get();
        if (component == nullptr) return nullptr;
        PoolableObject* pooled = _pooledObj.Get();
        if (pooled == nullptr) return component;
        if (pooled->UsageCount() == _initialUsageCount && !pooled->IsAvailableForPooling()) return component;
        _objComponent.Reset();
        _pooledObj.Reset();
        return nullptr;
    }

private:
    loom::Handle<T> _objComponent;
    loom::Handle<PoolableObject> _pooledObj;
    std::int64_t _initialUsageCount = 0;
};

}  // namespace Modules::General::HelperClasses
