#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace loom {

class Scene;

// A node of a scene: a name, an active flag, one transform, children in sibling order, and components.
// Scene objects are owned by their scene (root objects) or by their parent; everything else holds
// raw pointers for the moment or Handle<SceneObject> for longer. Create them with Create(); delete
// them with loom::Destroy (carried out at the end of the frame).
class SceneObject final : public Object {
public:
    // A new object with a transform of type TransformT (Transform or a class derived from it): a root
    // of the engine's active scene, or the last child of parent. Components added to an object that is
    // active get Awake and OnEnable at once.
    template <class TransformT = Transform>
        requires std::derived_from<TransformT, Transform>
    static SceneObject* Create(std::string name = "SceneObject", SceneObject* parent = nullptr) {
        return CreateWith(std::move(name), parent, nullptr, [](SceneObject*) -> Transform* { return new TransformT(); });
    }
    // A new root object of the given scene.
    template <class TransformT = Transform>
        requires std::derived_from<TransformT, Transform>
    static SceneObject* CreateInScene(Scene& scene, std::string name = "SceneObject") {
        return CreateWith(std::move(name), nullptr, &scene, [](SceneObject*) -> Transform* { return new TransformT(); });
    }

    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Components of this object and its descendants that become active get OnEnable (and Awake the
    // first time); those that become inactive get OnDisable.
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    // The transform as a derived type, or nullptr when it is not one.
    template <class TransformT>
    TransformT* TransformAs() const { return dynamic_cast<TransformT*>(transform_); }

    SceneObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Moves the object under parent (nullptr: a root of its scene). worldPositionStays keeps the world
    // pose. A parent in another scene moves the object into that scene. Refused (log line) when the
    // parent is the object itself or one of its descendants.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    Scene* GetScene() const { return scene_; }
    Engine& GetEngine() const { return *engine_; }

    // Components, in the order they were added; the transform is the first.
    template <class T, class... Args>
        requires std::derived_from<T, Component>
    T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // This object's, else the first found among the descendants (depth first, in sibling order).
    // Inactive objects are passed over unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object's, else the nearest ancestor's.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t index) const { return index < components_.size() ? components_[index].get() : nullptr; }

    // Searches every loaded scene of the current engine (the persistent one included), roots in order,
    // each object before its children. Only objects active in the hierarchy unless includeInactive.
    static SceneObject* Find(std::string_view name, bool includeInactive = false);
    template <class T> static T* FindComponent(bool includeInactive = false);
    template <class T> static std::vector<T*> FindComponents(bool includeInactive = false);

    // Calls fn(SceneObject&) on this object and every descendant, depth first; fn returns false to
    // stop. Returns false when stopped.
    template <class Fn> bool Visit(Fn&& fn, bool includeInactive = true);

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend void DontDestroyOnLoad(SceneObject*);

    using TransformFactory = Transform* (*)(SceneObject*);
    SceneObject(std::string name, Engine& engine);
    static SceneObject* CreateWith(std::string name, SceneObject* parent, Scene* scene, TransformFactory factory);
    static void VisitAll(bool includeInactive, bool (*fn)(SceneObject&, void*), void* context);
    Component* AttachComponent(std::unique_ptr<Component> component);  // takes ownership, runs Awake/OnEnable
    static void SetNextOwner(SceneObject* owner);
    static SceneObject* NextOwner();
    void RefreshActive();  // recompute active-in-hierarchy from the parent, recursively
    void SetActiveInHierarchy(bool active);
    std::unique_ptr<SceneObject> Detach();  // out of parent or scene
    void AttachTo(std::unique_ptr<SceneObject> self, SceneObject* parent, Scene* scene, std::size_t index);
    void SetSceneRecursive(Scene* scene);

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;  // callbacks of its destruction are running
    Transform* transform_ = nullptr;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Engine* engine_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

// Deferred destruction: the object (with its children) or the component is disabled, told OnDestroy
// and deleted at the end of the current frame (or after `delaySeconds` of scaled time). Handles read
// as empty once it is deleted. The transform cannot be destroyed on its own. Null does nothing.
void Destroy(SceneObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);
template <class T>
void Destroy(const Handle<T>& handle, float delaySeconds = 0) {
    if (T* p = handle.Get()) Destroy(p, delaySeconds);
}
// Keeps the object's root (and so the object) across scene loads: the root moves to the engine's
// persistent scene.
void DontDestroyOnLoad(SceneObject* object);
inline void DontDestroyOnLoad(Component* component) {
    if (component) DontDestroyOnLoad(&component->Owner());
}

// ---- templates ----

template <class T, class... Args>
    requires std::derived_from<T, Component>
T* SceneObject::AddComponent(Args&&... args) {
    SetNextOwner(this);
    std::unique_ptr<T> component;
    try {
        component = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        SetNextOwner(nullptr);
        throw;
    }
    SetNextOwner(nullptr);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<SceneObject*>(this)->Visit(
        [&](SceneObject& o) {
            for (auto* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class Fn>
bool SceneObject::Visit(Fn&& fn, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(*this)) return false;
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->Visit(fn, includeInactive)) return false;
    return true;
}

template <class T>
T* SceneObject::FindComponent(bool includeInactive) {
    T* found = nullptr;
    auto fn = [](SceneObject& o, void* ctx) {
        T* t = o.GetComponent<T>();
        if (!t) return true;
        *static_cast<T**>(ctx) = t;
        return false;
    };
    VisitAll(includeInactive, fn, &found);
    return found;
}

template <class T>
std::vector<T*> SceneObject::FindComponents(bool includeInactive) {
    std::vector<T*> found;
    auto fn = [](SceneObject& o, void* ctx) {
        for (auto* t : o.GetComponents<T>()) static_cast<std::vector<T*>*>(ctx)->push_back(t);
        return true;
    };
    VisitAll(includeInactive, fn, &found);
    return found;
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

}  // namespace loom
