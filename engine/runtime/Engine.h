#pragma once

#include "engine/runtime/Clock.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Platform.h"
#include "engine/scene/SceneManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace loom {

class Component;
class Object;
class RoutineRunner;
class Scene;
class SceneObject;

struct EngineConfig {
    // Headless: each frame advances time by `step` on a manual clock. Otherwise frames follow the real
    // clock, paced to the target frame rate.
    bool headless = true;
    double step = 1.0 / 60.0;
    // Longest frame delta; a longer gap (a pause, a breakpoint) counts as this much.
    double maxDeltaTime = 1.0 / 3.0;
    // Name of the scene that exists before any load.
    std::string initialSceneName = "Untitled";
};

// Where a frame hook runs; see Engine::RunFrame.
enum class FramePhase { EarlyUpdate, Update, LateUpdate, PreRender, EndOfFrame };

// The engine: scenes and their objects, the frame loop, time, input and application events.
//
// One engine is current at a time (the last one made that still lives); the static facades (Time,
// Input, SceneManager, Application, SceneObject::Create and Find) act on it. When code touches the
// engine before any was made, a process-wide headless engine is made for it.
//
// One frame (RunFrame):
//   1. time advances (frame count, scaled and unscaled delta)
//   2. the main-thread queue drains
//   3. input: per-frame flags clear, platform PollEvents, queued pointer events apply; delayed destroys
//      that fell due are queued; EarlyUpdate hooks
//   4. Start for components that have not started; FixedUpdate steps; Update; Update hooks
//   5. routines step
//   6. LateUpdate; LateUpdate hooks
//   7. PreRender hooks, platform Render, platform Present
//   8. deferred destroys carry out; scene loads progress and activate; EndOfFrame hooks
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& Config() const { return config_; }
    bool Headless() const { return config_.headless; }
    void SetStep(double seconds);

    // The platform back end (see Platform.h). Never null: setting null restores the headless one.
    void SetPlatform(std::unique_ptr<IPlatform> platform);
    IPlatform& Platform() const { return *platform_; }

    // Runs one frame.
    void RunFrame();
    // Runs frames until quit is requested, `maxFrames` frames have run (< 0: no limit) or `maxSeconds`
    // of unscaled time have passed (< 0: no limit). Calls the platform's Start and Stop, and sends the
    // quit event when it ends. Returns the number of frames run.
    std::int64_t Run(std::int64_t maxFrames = -1, double maxSeconds = -1);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool InFrame() const { return inFrame_; }

    // Moves the headless clock on without running a frame (time spent in the background, say); the
    // next frame's delta includes it (up to maxDeltaTime). Ignored on a real clock.
    void AdvanceClock(double seconds);

    // The wall clock of this engine (WallClock::Now reads the current engine's): the system clock
    // unless set; an empty source restores it.
    void SetWallClock(WallClock::Source source) { wallClock_ = std::move(source); }
    WallClock::TimePoint WallNow() const { return wallClock_ ? wallClock_() : std::chrono::system_clock::now(); }

    // Application events: delivered at once to every enabled component on an active object and to
    // the subscribers of the matching event. Repeating the current state does nothing.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    // Sends OnApplicationQuit and the Quitting event (once per engine).
    void SendQuit();
    bool IsPaused() const { return paused_; }
    bool IsFocused() const { return focused_; }
    Event<bool>& PauseChanged() { return pauseChanged_; }
    Event<bool>& FocusChanged() { return focusChanged_; }
    Event<>& Quitting() { return quitting_; }
    // Frames per second the loop aims at on a real clock; <= 0: as fast as the platform presents.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Seconds a windowed frame that started at `frameStart` sleeps at `now`: to the target frame
    // rate when one is set, else to the platform's cap (IPlatform::FrameRateCap), else not at all.
    static double PacingWait(int targetFrameRate, int platformCap, double frameStart, double now);

    using HookId = std::uint64_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    InputState& GetInput() { return input_; }
    // This engine's clock (Time reads the current engine's).
    std::int64_t FrameCount() const { return time_.frameCount; }
    double ScaledTime() const { return time_.scaledTime; }
    double UnscaledTime() const { return time_.unscaledTime; }

    // Per-engine state of other engine parts (presentation, tweens, ...): made on first request with
    // T(Engine&) or T(), owned by the engine and destroyed with it, after every object is gone, in
    // the reverse order of creation.
    template <class T>
    T& Extension();
    template <class T>
    T* FindExtension() const;

    // Scenes: the active one (where new root objects go), the persistent one, and every loaded one
    // (the persistent one last).
    Scene& ActiveScene() const { return *active_; }
    Scene& PersistentScene() const { return *persistent_; }
    std::vector<Scene*> LoadedScenes() const;
    // Whether `scene` is one of those (no list is made).
    bool HasLoaded(const Scene& scene) const;

    // Destroys every object of every scene (with their OnDisable/OnDestroy), after sending quit.
    // Runs at destruction when not called before.
    void Shutdown();

    // Active components (enabled, on objects active in the hierarchy) taking part in the update passes.
    std::size_t ActiveComponentCount() const { return updateList_.size() - updateHoles_; }

private:
    friend class Component;
    friend class SceneObject;
    friend class SceneManager;
    friend class SceneManager::State;
    friend class Time;
    friend class RoutineRunner;
    friend void Destroy(SceneObject*, float);
    friend void Destroy(Component*, float);
    friend void DontDestroyOnLoad(SceneObject*);

    struct TimeState {
        double start = 0, lastFrame = 0;
        float delta = 0, unscaledDelta = 0, timeScale = 1;
        double scaledTime = 0, unscaledTime = 0;
        std::int64_t frameCount = 0;
        float fixedDelta = 0.02f;
        double fixedAccumulator = 0;
        bool inFixed = false;
    };
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };
    struct Delayed {
        Handle<Object> target;
        double due;
    };

    void AdvanceTime();
    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunPass(std::uint8_t want);
    void CompactUpdateList();
    void ProcessDelayedDestroys();
    void ProcessDestroys();
    void DestroyObjectNow(SceneObject* object);
    void DestroyComponentNow(Component* component);
    void RunDestroyCallbacks(SceneObject& object);
    void RequestDestroy(Object* object, float delaySeconds);
    void Register(Component* component);
    void Unregister(Component* component);
    void QueueStart(Component* component);
    template <class Fn> void ForEachActiveComponent(Fn&& fn);
    SceneManager::State& SceneState() { return *sceneState_; }
    // Unloads every loaded scene but the persistent one and makes a new, empty active scene.
    void ReplaceScenes(const std::string& name);
    void UnloadScene(Scene& scene);

    template <class T>
    static const void* ExtensionKey() {
        static const char key = 0;
        return &key;
    }
    struct ExtensionSlot {
        const void* key;
        std::shared_ptr<void> object;
    };

    EngineConfig config_;
    std::vector<ExtensionSlot> extensions_;
    std::unique_ptr<IPlatform> platform_;
    std::unique_ptr<IClock> clock_;
    ManualClock* manualClock_ = nullptr;
    WallClock::Source wallClock_;
    TimeState time_;
    InputState input_;

    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, not persistent
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::uint64_t nextSceneId_ = 1;
    std::unique_ptr<SceneManager::State> sceneState_;
    std::unique_ptr<RoutineRunner> routines_;

    std::vector<Component*> updateList_;
    std::size_t updateHoles_ = 0;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<Delayed> delayed_;
    std::vector<Hook> hooks_;
    HookId nextHook_ = 1;

    Event<bool> pauseChanged_, focusChanged_;
    Event<> quitting_;
    bool paused_ = false, focused_ = true, quitSent_ = false, shutDown_ = false;
    bool quitRequested_ = false, inFrame_ = false;
    int targetFrameRate_ = -1;
};

template <class T>
T* Engine::FindExtension() const {
    for (const auto& slot : extensions_)
        if (slot.key == ExtensionKey<T>()) return static_cast<T*>(slot.object.get());
    return nullptr;
}

template <class T>
T& Engine::Extension() {
    if (T* found = FindExtension<T>()) return *found;
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Engine&>) made = std::make_shared<T>(*this);
    else made = std::make_shared<T>();
    T* raw = made.get();
    extensions_.push_back({ExtensionKey<T>(), std::move(made)});
    return *raw;
}

}  // namespace loom
