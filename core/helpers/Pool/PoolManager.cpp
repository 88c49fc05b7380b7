/*
 * Keeps the named pools and the two anchors their scene objects hang under. Instance checks the
 * anchors at each access, so pools reached through it find them rebuilt if they were destroyed.
 * Pools are made on demand by name and removed by ClearPool once no unit in them is working.
 */
#include "core/helpers/Pool/PoolManager.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneObject.h"

namespace Modules::General::Pool {

namespace {

loom::Transform* MakeAnchor(const char* name, loom::SceneObject* parent) {
    loom::SceneObject* anchor = loom::SceneObject::Create(name, parent);
    loom::Transform& transform = anchor->GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalScale(loom::Vec3::One());
    transform.SetLocalEulerAngles({0, 0, 0});
    return &transform;
}

}  // namespace

PoolManager& PoolManager::Instance() {
    PoolManager& manager = loom::Engine::Current().Extension<PoolManager>();
    // The manager can outlive its anchors, so they are checked here as well as in the constructor;
    // when all three handles are live this returns at once.
    manager.EnsureAnchors();
    return manager;
}

PoolManager::PoolManager() { EnsureAnchors(); }

void PoolManager::EnsureAnchors() {
    // Someone destroyed the anchors: make them again so that units still have somewhere to hang.
    if (root_ && workAnchor_ && idleAnchor_) return;
    // The root may still exist when just one anchor is gone; removing it avoids a second
    // "PoolManager" object.
    if (loom::SceneObject* old = root_.Get()) loom::Destroy(old);
    loom::SceneObject* root = loom::SceneObject::Create("PoolManager");
    loom::DontDestroyOnLoad(root);
    root_ = root;
    workAnchor_ = MakeAnchor("Work", root);
    loom::Transform* idle = MakeAnchor("Idle", root);
    idle->Owner().SetActive(false);
    idleAnchor_ = idle;
}

PoolManager::~PoolManager() = default;

Pool& PoolManager::GetDefaultPool() {
    // The default pool is an ordinary entry, so MakePool("Pool") gives the same one. The cached
    // pointer stays valid because the map holds pools by unique_ptr.
    if (defaultPool_ == nullptr) defaultPool_ = &MakePool("Pool");
    return *defaultPool_;
}

Pool& PoolManager::MakePool(const std::string& poolName) {
    auto& slot = pools_[poolName];
    if (!slot) slot = std::make_unique<Pool>(this);
    return *slot;
}

Pool* PoolManager::GetPool(const std::string& poolName) {
    const auto it = pools_.find(poolName);
    return it == pools_.end() ? nullptr : it->second.get();
}

void PoolManager::ClearPoolGroup(const std::string& poolName, std::string_view templateName,
                                 bool clearWorkList) {
    if (Pool* pool = GetPool(poolName)) pool->ClearGroup(templateName, clearWorkList);
}

void PoolManager::ClearGroup(const std::string& poolName, std::uint64_t plainKey, bool clearWorkList) {
    if (Pool* pool = GetPool(poolName)) pool->ClearGroup(plainKey, clearWorkList);
}

void PoolManager::ClearPool(const std::string& poolName, bool clearWorkList) {
    const auto it = pools_.find(poolName);
    if (it == pools_.end()) return;
    // With units still working the pool stays registered, though its idle units and emptied groups
    // are already gone.
    if (!it->second->Clear(clearWorkList)) return;
    // Dropped before the erase destroys the pool, so the next GetDefaultPool makes a new one.
    if (it->second.get() == defaultPool_) defaultPool_ = nullptr;
    pools_.erase(it);
}

}  // namespace Modules::General::Pool
