/*
 * Keeps a process-wide table of named builder functions and runs one on demand to make an object
 * tree. Instantiate passes the wanted parent to the builder, then checks where the returned root
 * ended up. An unknown name, a std::exception from the builder and a null root each give a logged
 * error and null.
 */
#include "engine/scene/Templates.h"

#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"

#include <exception>
#include <map>

namespace loom {

namespace {
std::map<std::string, TemplateBuilder, std::less<>>& Registry() {
    static std::map<std::string, TemplateBuilder, std::less<>> registry;
    return registry;
}
}  // namespace

// Registering a name again replaces its builder.
void Templates::Register(std::string name, TemplateBuilder builder) { Registry()[std::move(name)] = std::move(builder); }

bool Templates::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

void Templates::Unregister(std::string_view name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) Registry().erase(it);
}

SceneObject* Templates::Instantiate(std::string_view name, SceneObject* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Object template '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    TemplateBuilder builder = it->second;  // a builder may register templates itself
    SceneObject* root = nullptr;
    try {
        root = builder(parent);
    } catch (const std::exception& e) {
        Log::Error("Object template '" + std::string(name) + "' failed: " + e.what());
        return nullptr;
    }
    if (!root) {
        Log::Error("Object template '" + std::string(name) + "' made no object");
        return nullptr;
    }
    // The builder may have ignored parent. Passing false leaves the local values as they are, so
    // they now count from the new parent.
    if (root->Parent() != parent) root->SetParent(parent, false);
    return root;
}

}  // namespace loom
