#pragma once

#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <optional>
#include <vector>

namespace Modules::General {

// Lookups and settings over a scene object and its hierarchy. Main thread only.
struct SceneObjectExtension {
    // go's own T, else the first found among the descendants, depth first, each child before its own
    // children, inactive ones included. Null for a null go.
    template <class T>
    static T* FindComponentInChildren(const loom::SceneObject* go) {
        return go ? go->GetComponentInChildren<T>(true) : nullptr;
    }
    // Appends go's T (at most one per object), then each child's, depth first.
    template <class T>
    static void FindComponentsInChildren(const loom::SceneObject* go, std::vector<T*>& list) {
        if (!go) return;
        if (T* own = go->GetComponent<T>()) list.push_back(own);
        for (std::size_t i = 0; i < go->ChildCount(); ++i) FindComponentsInChildren(go->Child(i), list);
    }
    // go's own T, else the nearest ancestor's.
    template <class T>
    static T* FindComponentInParent(const loom::SceneObject* go) {
        return go ? go->GetComponentInParent<T>(true) : nullptr;
    }
    // Ancestors only (go itself never), passing over those not active in the hierarchy.
    template <class T>
    static T* GetComponentOnlyInParent(const loom::SceneObject& go) {
        for (const loom::SceneObject* o = go.Parent(); o; o = o->Parent())
            if (o->ActiveInHierarchy())
                if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    // The engine's search of go and its active descendants.
    template <class T>
    static bool TryGetComponentInChildren(const loom::SceneObject& go, T*& component) {
        component = go.GetComponentInChildren<T>(false);
        return component != nullptr;
    }
    // The referenced component when set; else go's T, added when it has none (and stored).
    template <class T>
    static T* GetRequiredComponent(loom::SceneObject& go, T*& component) {
        if (component) return component;
        component = go.GetComponent<T>();
        if (!component) component = go.AddComponent<T>();
        return component;
    }

    static void SetLayerRecursively(loom::SceneObject* go, int layer);
    // Renderers of go and its descendants get the sorting layer (and the order when given); canvases,
    // which sort by order alone, get the order when given.
    static void SetSortingLayerRecursively(loom::SceneObject* go, int layerId, std::optional<int> order = std::nullopt);

    // Draws go's renderers (its own and its descendants', at most one an object, inactive ones
    // included) into `context` at once, as if go stood at `position`, turned by `rotationZ` degrees and
    // scaled by `scale`: each renderer is placed at position + (its world position - go's world
    // position), turned by rotationZ after its own world rotation, and scaled by scale times its own
    // world scale. Nothing for a null go. Main thread; not re-entrant (the renderer list is shared).
    static void Render(const loom::SceneObject* go, loom::RenderContext& context, loom::Vec3 position, float rotationZ,
                       loom::Vec3 scale = {1, 1, 1});
};

struct TransformExtension {
    static void SetLocalPositionX(loom::Transform& t, float x);
    static void SetLocalPositionY(loom::Transform& t, float y);
    static void SetLocalPositionZ(loom::Transform& t, float z);
    static void SetGlobalPositionX(loom::Transform& t, float x);
    static void SetGlobalPositionY(loom::Transform& t, float y);
    static void SetGlobalPositionZ(loom::Transform& t, float z);
    // "/A/B/C" for C under B under the root A; empty text for null.
    static std::string FullTransformName(const loom::Transform* t);
};

struct ObjectExtension {
    // True for null and for an engine object whose destruction (or its object's, or an ancestor's) was
    // asked for.
    static bool IsNull(const loom::Object* object);
    template <class T>
    static bool IsNull(const loom::Handle<T>& handle) {
        return !handle || IsNull(dynamic_cast<const loom::Object*>(handle.Get()));
    }
    template <class T>
        requires(!std::is_base_of_v<loom::Object, T>)
    static bool IsNull(const T* object) {
        return object == nullptr;
    }
};

}  // namespace Modules::General
