/*
 * Maintains the scene tree, in which a parent or a scene owns each attached object through a
 * unique_ptr list while parent, scene and engine are raw back pointers. Creation, reparenting and
 * the move to the persistent scene all hand ownership to AttachTo and then call RefreshActive,
 * which derives the effective active state from the parent and passes changes on to components and
 * children. Searches go through VisitAll, and Destroy only files a request with the engine.
 */
#include "engine/runtime/SceneObject.h"

#include "engine/runtime/Engine.h"
#include "engine/os/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace loom {

namespace {
// Holds the owner only while a transform or component is being constructed, so code running in the
// constructor can ask for it through NextOwner. Being per thread, constructions on different
// threads do not mix.
thread_local SceneObject* t_nextOwner = nullptr;

// Returns list.size() when the object is absent, which callers compare against before using the
// index.
template <class Vec>
std::size_t IndexOf(const Vec& list, const SceneObject* object) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object) return i;
    return list.size();
}
}  // namespace

SceneObject* SceneObject::NextOwner() { return t_nextOwner; }

void SceneObject::SetNextOwner(SceneObject* owner) { t_nextOwner = owner; }

SceneObject::SceneObject(std::string name, Engine& engine) : name_(std::move(name)), engine_(&engine) {}

SceneObject::~SceneObject() {
    // The object and its own components are all marked dead before anything is deleted, so
    // destructors that run below already find them marked.
    MarkDead();
    for (auto& c : components_) c->MarkDead();
    // Children first, then the components (the transform last).
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// Builds the object detached, gives it its transform, then attaches and activates it. The engine
// comes from the parent, else the scene, else the current one; the parent also takes precedence
// over the scene when the place is chosen.
SceneObject* SceneObject::CreateWith(std::string name, SceneObject* parent, Scene* scene, TransformFactory factory) {
    Engine& engine = parent ? parent->GetEngine() : scene ? scene->GetEngine() : Engine::Current();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), engine));
    SetNextOwner(object.get());
    Transform* transform = nullptr;
    try {
        transform = factory(object.get());
    } catch (...) {
        // A stale owner would be picked up by the next component constructed on this thread, so it
        // is cleared on failure too.
        SetNextOwner(nullptr);
        throw;
    }
    SetNextOwner(nullptr);
    transform->wants_ = 0;
    transform->started_ = true;
    object->transform_ = transform;
    // Goes in directly as component 0, ahead of anything AddComponent adds. The object is still
    // inactive here, so activation waits for RefreshActive below.
    object->components_.emplace_back(transform);
    SceneObject* raw = object.get();
    Scene* target = parent ? parent->scene_ : scene ? scene : &engine.ActiveScene();
    // SIZE_MAX is clamped to the list size in AttachTo, which makes this an append.
    raw->AttachTo(std::move(object), parent, target, SIZE_MAX);
    raw->RefreshActive();
    return raw;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    components_.push_back(std::move(component));
    // On an inactive object the component waits until SetActiveInHierarchy activates it.
    if (activeInHierarchy_) raw->Activate();
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    // A root takes the loaded state of its scene in place of a parent's state, and an object with
    // neither counts as inactive. For example, a child with activeSelf_ true under an inactive
    // parent stays inactive.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->IsLoaded());
    SetActiveInHierarchy(activeSelf_ && parentActive && !destroying_);
}

// Stores the new state first, then tells the components, then the children. On activation, parents
// therefore come before their descendants.
void SceneObject::SetActiveInHierarchy(bool active) {
    if (activeInHierarchy_ == active) return;
    activeInHierarchy_ = active;
    // Iterates over a copy because callbacks may add components and reallocate the vector. One
    // added during activation is not in the copy, but AttachComponent activates it since the flag
    // is already set.
    std::vector<Component*> components;
    components.reserve(components_.size());
    for (auto& c : components_) components.push_back(c.get());
    for (Component* c : components) {
        if (activeInHierarchy_ != active) return;  // a callback changed it again
        if (active) c->Activate();
        else c->Deactivate();
    }
    std::vector<SceneObject*> children;
    children.reserve(children_.size());
    for (auto& c : children_) children.push_back(c.get());
    for (SceneObject* child : children) {
        if (activeInHierarchy_ != active) return;
        // A child that a callback moved elsewhere is skipped, as SetParent has already refreshed
        // it under its new parent.
        if (child->parent_ == this) child->RefreshActive();
    }
}

// Takes the owning pointer out of the parent's or scene's list, or returns null if the object is
// not there. parent_ and scene_ keep their old values until AttachTo overwrites them, and dropping
// the result deletes the object.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        std::size_t i = IndexOf(list, this);
        if (i < list.size()) {
            self = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    } else if (scene_) {
        auto& list = scene_->roots_;
        std::size_t i = IndexOf(list, this);
        if (i < list.size()) {
            self = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return self;
}

// Without a parent, scene must not be null, because its root list receives the object. With a
// parent, the parent's scene is used whatever was passed.
void SceneObject::AttachTo(std::unique_ptr<SceneObject> self, SceneObject* parent, Scene* scene, std::size_t index) {
    auto& list = parent ? parent->children_ : scene->roots_;
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    parent_ = parent;
    SetSceneRecursive(parent ? parent->scene_ : scene);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent) {
        // Walks from the new parent up to its root. Meeting this object on the way means the move
        // would close a cycle of ownership, cut off from the scene.
        for (SceneObject* p = parent; p; p = p->parent_) {
            if (p == this) {
                Log::Error("SetParent refused: '" + parent->Name() + "' is '" + name_ + "' or one of its descendants");
                return;
            }
        }
        if (parent->engine_ != engine_) {
            Log::Error("SetParent refused: '" + name_ + "' belongs to another engine");
            return;
        }
    }
    // The world pose has to be read before the move, while the parent chain is still the old one.
    Vec3 position, scale;
    float rotation = 0;
    if (worldPositionStays) {
        position = transform_->Position();
        rotation = transform_->RotationZ();
        scale = transform_->LossyScale();
    }
    SceneObject* oldParent = parent_;
    Scene* scene = parent ? parent->scene_ : scene_;
    auto self = Detach();
    if (!self) return;
    AttachTo(std::move(self), parent, scene, SIZE_MAX);
    if (worldPositionStays) {
        // Turns the world pose into local values under the new parent. World scale 6 under a
        // parent scale of 2 becomes 3, and world rotation 90 under a parent at 30 becomes 60.
        // Where the parent scale is nearly zero, the world scale is kept undivided.
        Vec3 parentScale = parent ? parent->transform_->LossyScale() : Vec3::One();
        auto divide = [](float v, float by) { return std::abs(by) > 1e-12f ? v / by : v; };
        transform_->localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
        transform_->localEuler_.z = rotation - (parent ? parent->transform_->RotationZ() : 0.0f);
        transform_->localPosition_ = parent ? parent->transform_->InverseTransformPoint(position) : position;
        // The fields were written directly, so one notification covers all three changes.
        transform_->OnLocalChanged();
    }
    transform_->OnParentChanged();
    if (oldParent) oldParent->transform_->OnChildrenChanged();
    if (parent) parent->transform_->OnChildrenChanged();
    // Comes last so that activation callbacks see the final parent, scene and pose.
    RefreshActive();
}

std::size_t SceneObject::SiblingIndex() const {
    if (parent_) return IndexOf(parent_->children_, this);
    if (scene_) return IndexOf(scene_->roots_, this);
    return 0;
}

// The index counts positions after the object has been taken out: moving A to 2 in [A, B, C, D]
// leaves [B, C, D], then gives [B, C, A, D]. Larger values are clamped to the last place.
void SceneObject::SetSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    std::size_t from = IndexOf(list, this);
    if (from >= list.size()) return;
    index = std::min(index, list.size() - 1);
    if (index == from) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    if (parent_) parent_->transform_->OnChildrenChanged();
}

// Once fn returns false, the remaining roots and scenes are skipped too. The context pointer
// carries the caller's state, since a plain function pointer cannot capture any.
void SceneObject::VisitAll(bool includeInactive, bool (*fn)(SceneObject&, void*), void* context) {
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            bool more = scene->Root(i)->Visit([&](SceneObject& o) { return fn(o, context); }, includeInactive);
            if (!more) return;
        }
    }
}

SceneObject* SceneObject::Find(std::string_view name, bool includeInactive) {
    struct Ctx {
        std::string_view name;
        SceneObject* found = nullptr;
    } ctx{name};
    VisitAll(
        includeInactive,
        [](SceneObject& o, void* c) {
            auto* x = static_cast<Ctx*>(c);
            if (o.Name() != x->name) return true;
            x->found = &o;
            return false;
        },
        &ctx);
    return ctx.found;
}

void Destroy(SceneObject* object, float delaySeconds) {
    if (object) object->GetEngine().RequestDestroy(object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
    if (!component) return;
    if (component == &component->Owner().GetTransform()) {
        Log::Error("Destroy refused: the transform of '" + component->Owner().Name() + "' goes only with its object");
        return;
    }
    component->Owner().GetEngine().RequestDestroy(component, delaySeconds);
}

// Only roots sit in a scene's list, so the whole tree above the object moves along with it. A root
// that is already persistent is left alone and keeps its sibling position.
void DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object;
    while (root->parent_) root = root->parent_;
    Engine& engine = root->GetEngine();
    Scene& persistent = engine.PersistentScene();
    if (root->scene_ == &persistent) return;
    auto self = root->Detach();
    if (!self) return;
    root->AttachTo(std::move(self), nullptr, &persistent, SIZE_MAX);
    // The active state of a root depends on its scene, so it is recomputed after the change.
    root->RefreshActive();
}

}  // namespace loom
