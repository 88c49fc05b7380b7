/*
 * Keeps a process-wide table of scene builders and turns load requests into new scenes on the
 * current engine. A plain load outside a frame activates at once; one made inside a frame, like an
 * asynchronous one, waits in the engine's pending queue. EndOfFrame advances the asynchronous
 * loads and then activates from the front of the queue, so a load that is held back also holds up
 * those behind it.
 */
#include "engine/scene/SceneManager.h"

#include "engine/runtime/Engine.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <map>

namespace loom {

namespace {
// The table is built on first use, so other files can register builders from their static
// initialisers. std::less<> lets find take a string_view without building a string.
std::map<std::string, SceneBuilder, std::less<>>& Registry() {
    static std::map<std::string, SceneBuilder, std::less<>> registry;
    return registry;
}
}  // namespace

SceneManager::State& SceneManager::StateOf(Engine& engine) { return engine.SceneState(); }

// Registering a name again replaces its builder.
void SceneManager::Register(std::string name, SceneBuilder builder) { Registry()[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

void SceneManager::Unregister(std::string_view name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) Registry().erase(it);
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    Engine& engine = Engine::Current();
    State& state = StateOf(engine);
    // Activation destroys the old scenes' objects, whose code may still be running inside a frame,
    // so the request is queued there.
    if (engine.InFrame()) state.pending_.push_back({std::string(name), nullptr});
    else state.Activate(std::string(name));
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
    StateOf(Engine::Current()).pending_.push_back({std::string(name), operation});
    return operation;
}

Scene& SceneManager::ActiveScene() { return Engine::Current().ActiveScene(); }

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* scene : Engine::Current().LoadedScenes())
        if (scene->Name() == name) return scene;
    return nullptr;
}

std::size_t SceneManager::LoadedSceneCount() { return Engine::Current().LoadedScenes().size(); }

Event<Scene&>& SceneManager::SceneLoaded() { return StateOf(Engine::Current()).sceneLoaded_; }

Event<Scene&>& SceneManager::ActiveSceneChanged() { return StateOf(Engine::Current()).activeSceneChanged_; }

// The minimum of 1 also keeps EndOfFrame from dividing by zero.
void SceneManager::SetLoadFrames(int frames) { StateOf(Engine::Current()).loadFrames_ = std::max(1, frames); }

void SceneManager::State::EndOfFrame() {
    // Loads progress one frame each; they activate in the order they were asked for.
    for (auto& p : pending_) {
        if (!p.operation) continue;
        auto& op = *p.operation;
        if (op.framesLoaded_ < loadFrames_) ++op.framesLoaded_;
        // With loadFrames_ at 2, progress is 0.45 after the first frame and 0.9 after the second.
        op.progress_ = 0.9f * static_cast<float>(op.framesLoaded_) / static_cast<float>(loadFrames_);
    }
    while (!pending_.empty()) {
        Pending& head = pending_.front();
        if (head.operation && (head.operation->framesLoaded_ < loadFrames_ || !head.operation->allowActivation_)) break;
        // The entry leaves the queue before activation, because a builder or event handler may
        // queue another load, which can move the vector's storage and leave head dangling.
        Pending next = std::move(head);
        pending_.erase(pending_.begin());
        Activate(next.name);
        if (next.operation) {
            // State is set before the event, so a Completed handler already sees IsDone as true.
            next.operation->progress_ = 1;
            next.operation->done_ = true;
            next.operation->completed_.Raise();
        }
    }
}

void SceneManager::State::Activate(const std::string& name) {
    // Looked up again, since the name may have been unregistered while the load waited; in that
    // case the current scenes stay.
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Scene '" + name + "' is not registered");
        return;
    }
    // A copy keeps the function alive if the builder replaces or unregisters its own entry.
    SceneBuilder builder = it->second;
    engine_.ReplaceScenes(name);
    Scene& scene = engine_.ActiveScene();
    try {
        builder(scene);
    } catch (const std::exception& e) {
        Log::Error("Building scene '" + name + "' failed: " + e.what());
    }
    activeSceneChanged_.Raise(scene);
    sceneLoaded_.Raise(scene);
}

}  // namespace loom
