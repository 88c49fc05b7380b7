/*
 * Constructs scenes and lists their root objects as a new vector of borrowed pointers, while the
 * scene keeps ownership of the objects themselves.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/SceneObject.h"

namespace loom {

Scene::Scene(Engine& engine, std::string name, std::uint64_t id) : engine_(engine), name_(std::move(name)), id_(id) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace loom
