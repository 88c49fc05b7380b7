#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace loom {

class Engine;
class SceneObject;

// A loaded scene: a name and the root objects it owns. Scenes are made and unloaded by the scene
// manager; each engine also has one persistent scene ("DontDestroyOnLoad") for objects kept across
// scene loads.
class Scene {
public:
    Scene(Engine& engine, std::string name, std::uint64_t id);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // Unique per load: a scene loaded twice has two ids.
    std::uint64_t Id() const { return id_; }
    bool IsLoaded() const { return loaded_; }
    bool IsPersistent() const { return persistent_; }
    std::size_t RootCount() const { return roots_.size(); }
    SceneObject* Root(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
    std::vector<SceneObject*> RootObjects() const;
    Engine& GetEngine() const { return engine_; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class SceneManager;

    Engine& engine_;
    std::string name_;
    std::uint64_t id_;
    bool loaded_ = true;
    bool persistent_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace loom
