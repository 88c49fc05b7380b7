#pragma once

#include "engine/render/Material.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

#include <string>
#include <string_view>
#include <vector>

namespace Modules::General {

struct EngineClassesExtension {
    // The first active T whose object belongs to the scene (in the engine's search order); when there
    // is none, the first T there among every loaded scene's objects, inactive ones included. Null for
    // a scene that is not loaded.
    template <class T>
    static T* GetRootComponent(const loom::Scene& scene) {
        if (!scene.IsLoaded()) return nullptr;
        for (T* found : loom::SceneObject::FindComponents<T>(false))
            if (found->Owner().GetScene() == &scene) return found;
        for (T* found : loom::SceneObject::FindComponents<T>(true))
            if (found->Owner().GetScene() == &scene) return found;
        return nullptr;
    }

    // Every component of type T on the loaded scene objects (every scene and the persistent objects),
    // inactive ones included, in the engine's order; those already asked to be destroyed are left out.
    template <class T>
    static std::vector<T*> GetAllObjectsInScene() {
        std::vector<T*> all;
        for (T* found : loom::SceneObject::FindComponents<T>(true))
            if (!found->IsDestroyRequested() && !found->Owner().IsDestroyRequested()) all.push_back(found);
        return all;
    }

    // A rect transform fills its parent: anchors (0, 0)-(1, 1), zero offsets, unit scale. Other
    // transforms are left alone.
    static void FillParent(loom::Transform& transform);
    // The engine's deferred destroy.
    static void SafeDestroy(loom::SceneObject* object) { loom::Destroy(object); }
    static void SafeDestroy(loom::Component* component) { loom::Destroy(component); }

    // A copy of the object template at the path under the parent; its T component. An unknown path
    // throws ArgumentException ("The Object you want to instantiate is null.").
    template <class T>
    static T* Instantiate(std::string_view resourcePath, loom::SceneObject* parent) {
        return InstantiateTemplate(resourcePath, parent)->GetComponent<T>();
    }
    static loom::SceneObject* InstantiateTemplate(std::string_view resourcePath, loom::SceneObject* parent);

    static void LocalReset(loom::Transform& transform, float z = 0);
    static void GlobalReset(loom::Transform& transform, float z = 0);
    // Local scale such that the world scale becomes `scale` (axes of a zero world scale divide by the
    // smallest positive float).
    static void SetGlobalScale(loom::Transform& transform, loom::Vec3 scale);
};

// Light-map textures on materials: "_Lightmap", else "_AO".
struct MaterialExtension {
    static constexpr const char* LIGHTMAP_KEY = "_Lightmap";
    static constexpr const char* AO_KEY = "_AO";

    static bool IsAOMaterial(const loom::Material& material);
    static loom::SpritePtr GetLightmapTexture(const loom::Material& material);
    static void SetLightmapTexture(loom::Material& material, loom::SpritePtr texture);
};

}  // namespace Modules::General
