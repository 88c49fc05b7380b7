#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace loom {

class SceneObject;

// Builds one object tree under `parent` (null: a root of the active scene) and returns its root.
using TemplateBuilder = std::function<SceneObject*(SceneObject* parent)>;

// Object templates by name: registered builder functions standing in for prefabricated objects.
class Templates {
public:
    static void Register(std::string name, TemplateBuilder builder);
    static bool IsRegistered(std::string_view name);
    static void Unregister(std::string_view name);

    // The new tree's root, under parent (moved there, local pose kept, when the builder put it
    // elsewhere). Null, with an error line, for an unknown name or a builder that made nothing.
    static SceneObject* Instantiate(std::string_view name, SceneObject* parent = nullptr);
    // The T component of the new root; null (the tree still made) when it has none.
    template <class T>
    static T* Instantiate(std::string_view name, SceneObject* parent = nullptr);
};

}  // namespace loom

#include "engine/runtime/SceneObject.h"

template <class T>
T* loom::Templates::Instantiate(std::string_view name, SceneObject* parent) {
    SceneObject* root = Instantiate(name, parent);
    return root ? root->GetComponent<T>() : nullptr;
}
