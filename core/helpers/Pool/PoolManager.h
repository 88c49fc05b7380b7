#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/helpers/Pool/Pool.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace Modules::General::Pool {

// Named pools over one scene object "PoolManager" with the anchors "Work" (visible) and "Idle"
// (inactive, so what hangs under it is hidden). One per engine, kept across scene loads.
class PoolManager {
public:
    // The current engine's manager, made on first use.
    static PoolManager& Instance();

    PoolManager();
    ~PoolManager();
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // The default pool "Pool", made on first use.
    Pool& GetDefaultPool();
    // The pool of that name, made and registered when absent.
    Pool& MakePool(const std::string& poolName);
    // The pool of that name or null.
    Pool* GetPool(const std::string& poolName);

    void ClearPoolGroup(const std::string& poolName, std::string_view templateName,
                        bool clearWorkList);
    void ClearGroup(const std::string& poolName, std::uint64_t plainKey, bool clearWorkList);
    // Removes the pool's name when the pool is absent or every one of its groups was fully cleared.
    void ClearPool(const std::string& poolName, bool clearWorkList);

    loom::Transform* WorkAnchor() const { return workAnchor_.Get(); }
    loom::Transform* IdleAnchor() const { return idleAnchor_.Get(); }
    loom::SceneObject* Root() const { return root_.Get(); }

private:
    void EnsureAnchors();

    std::map<std::string, std::unique_ptr<Pool>> pools_;
    Pool* defaultPool_ = nullptr;
    loom::Handle<loom::SceneObject> root_;
    loom::Handle<loom::Transform> workAnchor_;
    loom::Handle<loom::Transform> idleAnchor_;
};

}  // namespace Modules::General::Pool
