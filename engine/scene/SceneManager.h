#pragma once

#include "engine/runtime/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

class Engine;
class Scene;

// Fills a freshly made scene: creates its objects (SceneObject::Create puts roots into it, since the
// new scene is active while its builder runs).
using SceneBuilder = std::function<void(Scene&)>;

// An asynchronous scene load. Progress climbs from 0 towards 0.9 over a few frames (the "loading");
// while activation is held back it stays at 0.9. Once activation is allowed, at the end of a frame
// the old scenes' objects are destroyed (except persistent ones), the new scene is built and becomes
// active, progress becomes 1 and IsDone turns true.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& SceneName() const { return sceneName_; }
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // Raised once, right after activation.
    Event<>& Completed() { return completed_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    int framesLoaded_ = 0;
    Event<> completed_;
};

// Scenes by name. Builders are registered once for the process; loads act on the current engine
// (Engine::Current). Loading replaces every loaded scene except the persistent one.
class SceneManager {
public:
    static void Register(std::string name, SceneBuilder builder);
    static bool IsRegistered(std::string_view name);
    static void Unregister(std::string_view name);

    // Loads at once when no frame is running; inside a frame, at the end of it. False (and a log
    // line) for a name that is not registered.
    static bool LoadScene(std::string_view name);
    // Null (and a log line) for a name that is not registered.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    static Scene& ActiveScene();
    // A loaded scene by name (the persistent one is "DontDestroyOnLoad"); null when none.
    static Scene* GetSceneByName(std::string_view name);
    static std::size_t LoadedSceneCount();

    // Raised after a scene was built and made active.
    static Event<Scene&>& SceneLoaded();
    static Event<Scene&>& ActiveSceneChanged();

    // Frames an asynchronous load takes to reach 0.9 (at least 1; 2 unless set).
    static void SetLoadFrames(int frames);

    // Per engine state; the engine owns one.
    class State;
    static State& StateOf(Engine& engine);

    class State {
    public:
        explicit State(Engine& engine) : engine_(engine) {}
        void EndOfFrame();  // pending loads progress and activate

    private:
        friend class SceneManager;
        friend class Engine;
        struct Pending {
            std::string name;
            std::shared_ptr<SceneLoadOperation> operation;  // null for a synchronous load
        };
        void Activate(const std::string& name);

        Engine& engine_;
        std::vector<Pending> pending_;
        Event<Scene&> sceneLoaded_, activeSceneChanged_;
        int loadFrames_ = 2;
    };
};

}  // namespace loom
