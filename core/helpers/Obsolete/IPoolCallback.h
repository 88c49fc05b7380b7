#pragma once

namespace Modules::General::Obsolete {

// Components that follow their object's life in an ObjectPool.
class IPoolCallback {
public:
    virtual ~IPoolCallback() = default;
    // The object left the pool (called on the object and its children).
    virtual void OnCreateFromPool() = 0;
    // The object went back to the pool (called on the object and its children).
    virtual void OnReturnToPool() = 0;
    // The same two moments, for the object's own components only.
    virtual void OnPop() = 0;
    virtual void OnPush() = 0;
};

}  // namespace Modules::General::Obsolete
