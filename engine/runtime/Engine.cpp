/*
 * Runs the frame loop and owns the scenes, the update list and the queues for starting and
 * destroying things. RunFrame advances time, drains queued work and input, runs starts, fixed
 * steps, updates, routines and late updates, then renders and carries out the destroys asked for
 * meanwhile. Components appear in the update list by raw pointer and slot index, while queues hold
 * handles, since a callback may delete what is still waiting. Several engines can live at once;
 * g_current names the one the static calls act on.
 */
#include "engine/runtime/Engine.h"

#include "engine/runtime/Guarded.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Routine.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace loom {

namespace {
Engine* g_current = nullptr;
// Live engines in order of creation; the current one is the last made that still lives (unless a
// shutdown borrows the slot for its callbacks).
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
// Absorbs rounding when times are summed, so a step that is due is not put off by a frame for a
// tiny shortfall.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), platform_(std::make_unique<HeadlessPlatform>()) {
    if (config_.step <= 0) config_.step = 1.0 / 60.0;
    if (config_.headless) {
        auto clock = std::make_unique<ManualClock>();
        // Kept beside clock_ for moving the time by hand; it stays null with the steady clock,
        // which is what AdvanceTime and AdvanceClock test.
        manualClock_ = clock.get();
        clock_ = std::move(clock);
    } else {
        clock_ = std::make_unique<SteadyClock>();
    }
    time_.start = time_.lastFrame = clock_->Now();
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", nextSceneId_++);
    persistent_->persistent_ = true;
    scenes_.push_back(std::make_unique<Scene>(*this, config_.initialSceneName, nextSceneId_++));
    active_ = scenes_.back().get();
    sceneState_ = std::make_unique<SceneManager::State>(*this);
    routines_ = std::make_unique<RoutineRunner>(*this);
    // The scenes above were given this engine by reference because Current() did not name it yet;
    // from here on it does.
    LiveEngines().push_back(this);
    g_current = this;
    MainThreadQueue::RecordMainThread();
}

Engine::~Engine() {
    Shutdown();
    // Whatever was made after the shutdown goes without callbacks, before the lists it could touch.
    scenes_.clear();
    persistent_.reset();
    // Comes after the objects are gone, because a component's destructor may still call StopAll on
    // the runner.
    routines_->Clear();
    while (!extensions_.empty()) extensions_.pop_back();
    auto& live = LiveEngines();
    std::erase(live, this);
    // Hands the slot to the newest engine still alive; when another engine is current, it stays
    // so.
    if (g_current == this) g_current = live.empty() ? nullptr : live.back();
}

Engine& Engine::Current() {
    if (!g_current) {
        // Made on first use by code that runs without an engine of its own; lives for the process.
        static Engine* fallback = new Engine();
        if (!g_current) g_current = fallback;
    }
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

WallClock::TimePoint WallClock::Now() {
    // Without any engine the system clock, without making the process-wide engine for it.
    return Engine::HasCurrent() ? Engine::Current().WallNow() : std::chrono::system_clock::now();
}

void Engine::SetStep(double seconds) {
    if (seconds > 0) config_.step = seconds;
}

void Engine::SetPlatform(std::unique_ptr<IPlatform> platform) {
    // Null brings back the headless platform, so the frame code can call platform_ without a
    // check.
    platform_ = platform ? std::move(platform) : std::make_unique<HeadlessPlatform>();
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    out.reserve(scenes_.size() + 1);
    for (const auto& s : scenes_) out.push_back(s.get());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

bool Engine::HasLoaded(const Scene& scene) const {
    if (persistent_.get() == &scene) return true;
    return std::any_of(scenes_.begin(), scenes_.end(), [&scene](const auto& s) { return s.get() == &scene; });
}

// Adds to the step of the next frame: with a step of 0.02, advancing 0.03 gives a raw delta of
// 0.05, subject to the clamp. The very first frame ignores it and takes the step alone.
void Engine::AdvanceClock(double seconds) {
    if (manualClock_ && seconds > 0) manualClock_->Advance(seconds);
}

// ---- frame ----

void Engine::AdvanceTime() {
    if (manualClock_) manualClock_->Advance(config_.step);
    double now = clock_->Now();
    // The first frame has no earlier one to measure from, so it counts as one step.
    double raw = time_.frameCount == 0 ? config_.step : now - time_.lastFrame;
    time_.lastFrame = now;
    // The upper limit is never below the step, so a long configured step is not cut. The running
    // times sum these clamped values and may fall behind the clock after a stall.
    raw = std::clamp(raw, 0.0, std::max(config_.maxDeltaTime, config_.step));
    time_.unscaledDelta = static_cast<float>(raw);
    time_.delta = static_cast<float>(raw * time_.timeScale);
    time_.unscaledTime += raw;
    time_.scaledTime += raw * time_.timeScale;
    time_.frameCount++;
}

void Engine::RunFrame() {
    if (inFrame_) return;  // a frame never nests
    inFrame_ = true;
    AdvanceTime();
    MainThreadQueue::Shared().Drain();
    input_.BeginFrame();
    platform_->PollEvents(*this);
    input_.ApplyQueued();
    ProcessDelayedDestroys();
    RunHooks(FramePhase::EarlyUpdate);

    RunStarts();
    // Time not used up by whole fixed steps is carried over: with a fixedDelta of 0.02, a frame of
    // 0.05 runs two steps and leaves 0.01.
    time_.fixedAccumulator += time_.delta;
    int fixedSteps = 0;
    while (time_.fixedAccumulator + kTimeSlack >= time_.fixedDelta && fixedSteps < 8) {
        time_.inFixed = true;
        RunPass(Component::kWantsFixedUpdate);
        time_.inFixed = false;
        time_.fixedAccumulator -= time_.fixedDelta;
        ++fixedSteps;
    }
    // After eight steps the whole steps still owed are dropped, or a slow frame would make the
    // next ones slower still. With 0.25 gathered and steps of 0.02, eight use 0.16, and the
    // remaining 0.09 shrinks to 0.01.
    if (fixedSteps == 8) time_.fixedAccumulator = std::fmod(time_.fixedAccumulator, time_.fixedDelta);
    RunPass(Component::kWantsUpdate);
    RunHooks(FramePhase::Update);

    routines_->StepAll(time_.frameCount);

    RunPass(Component::kWantsLateUpdate);
    RunHooks(FramePhase::LateUpdate);

    RunHooks(FramePhase::PreRender);
    platform_->Render(*this);
    platform_->Present(*this);

    ProcessDestroys();
    sceneState_->EndOfFrame();
    // A second round, so that destroys requested during EndOfFrame do not wait for the next frame.
    ProcessDestroys();
    // Slots move here, so this has to stay outside the passes, which walk the list by index.
    CompactUpdateList();
    RunHooks(FramePhase::EndOfFrame);
    inFrame_ = false;
}

// A target above 0 wins over the platform's cap, and with neither there is no wait. At 50 frames
// per second, a frame begun at 10.000 and finished at 10.005 waits 0.015 seconds.
double Engine::PacingWait(int targetFrameRate, int platformCap, double frameStart, double now) {
    const int rate = targetFrameRate > 0 ? targetFrameRate : platformCap;
    if (rate <= 0) return 0;
    return std::max(0.0, frameStart + 1.0 / rate - now);
}

std::int64_t Engine::Run(std::int64_t maxFrames, double maxSeconds) {
    platform_->Start(*this);
    std::int64_t frames = 0;
    bool paced = !config_.headless;
    while (!quitRequested_) {
        // A negative limit means none; a limit of 0 runs no frame, but the platform is still
        // started and stopped and the quit event sent.
        if (maxFrames >= 0 && frames >= maxFrames) break;
        if (maxSeconds >= 0 && time_.unscaledTime + kTimeSlack >= maxSeconds) break;
        double frameStart = clock_->Now();
        RunFrame();
        ++frames;
        if (paced) {
            const double wait = PacingWait(targetFrameRate_, platform_->FrameRateCap(), frameStart, clock_->Now());
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    platform_->Stop(*this);
    SendQuit();
    return frames;
}

void Engine::RunHooks(FramePhase phase) {
    bool any = std::any_of(hooks_.begin(), hooks_.end(), [phase](const Hook& h) { return h.phase == phase; });
    if (!any) return;
    // The hooks are copied because one may add or remove others, or itself, while it runs. Added
    // ones wait for the next run of the phase.
    std::vector<Hook> snapshot;
    for (const auto& h : hooks_)
        if (h.phase == phase) snapshot.push_back(h);
    for (auto& h : snapshot) {
        // A hook removed by an earlier one in this round must not run any more.
        bool live = std::any_of(hooks_.begin(), hooks_.end(), [&](const Hook& x) { return x.id == h.id; });
        if (live) h.fn();
    }
}

Engine::HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    // An empty function would throw when RunHooks calls it.
    if (!hook) return 0;
    HookId id = nextHook_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::Register(Component* c) {
    // SIZE_MAX marks a component outside the list. One whose base versions have cleared every
    // wants_ bit is not added again.
    if (c->wants_ == 0 || c->updateSlot_ != SIZE_MAX) return;
    c->updateSlot_ = updateList_.size();
    updateList_.push_back(c);
}

void Engine::Unregister(Component* c) {
    if (c->updateSlot_ == SIZE_MAX) return;
    // Leaves a hole instead of erasing, since a pass may be walking the list and other components
    // remember their index.
    updateList_[c->updateSlot_] = nullptr;
    c->updateSlot_ = SIZE_MAX;
    ++updateHoles_;
}

void Engine::CompactUpdateList() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (!c) continue;
        if (c->wants_ == 0) {
            c->updateSlot_ = SIZE_MAX;
            continue;
        }
        c->updateSlot_ = out;
        updateList_[out++] = c;
    }
    updateList_.resize(out);
    updateHoles_ = 0;
}

void Engine::QueueStart(Component* c) {
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

void Engine::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(startQueue_);
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c) continue;
            // Cleared even when Start is skipped, so a component disabled in the meantime is
            // queued again by its next activation.
            c->startQueued_ = false;
            if (!c->activeAndEnabled_ || c->started_) continue;
            c->started_ = true;
            detail::Guarded(*c, "Start", [c] { c->Start(); });
        }
    }
}

void Engine::RunPass(std::uint8_t want) {
    const char* phase = want == Component::kWantsUpdate ? "Update" : want == Component::kWantsLateUpdate ? "LateUpdate" : "FixedUpdate";
    // The length is fixed up front, so components registered during the pass wait for a later one;
    // indexing also survives the list growing.
    for (std::size_t i = 0, n = updateList_.size(); i < n; ++i) {
        Component* c = updateList_[i];
        // A component enabled after this frame's starts is already listed, but must not update
        // before its Start has run.
        if (!c || !(c->wants_ & want) || !c->started_) continue;
        try {
            if (want == Component::kWantsUpdate) c->Update();
            else if (want == Component::kWantsLateUpdate) c->LateUpdate();
            else c->FixedUpdate();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + phase + " of '" + c->Name() + "': " + e.what());
        }
    }
}

// ---- destruction ----

void Engine::RequestDestroy(Object* object, float delaySeconds) {
    if (!object || object->destroyRequested_) return;
    // destroyRequested_ stays unset for a delayed request, so an immediate one can still overtake
    // it. The delay counts scaled time and stands still at a time scale of 0.
    if (delaySeconds > 0) {
        delayed_.push_back({Handle<Object>(object), time_.scaledTime + delaySeconds});
        return;
    }
    object->destroyRequested_ = true;
    destroyQueue_.emplace_back(object);
}

// Due targets only enter the destroy queue here, so they still get this frame's updates. An object
// given 0.5 seconds at scaled time 2.0 goes at the end of the first frame that reaches 2.5.
void Engine::ProcessDelayedDestroys() {
    if (delayed_.empty()) return;
    std::vector<Delayed> due;
    std::erase_if(delayed_, [&](Delayed& d) {
        if (!d.target) return true;
        if (d.due > time_.scaledTime + kTimeSlack) return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due)
        if (Object* o = d.target.Get()) RequestDestroy(o, 0);
}

void Engine::ProcessDestroys() {
    // Callbacks may request more destroys, so batches are taken until none remain. A handle can be
    // empty because its parent went earlier in the batch.
    while (!destroyQueue_.empty()) {
        std::vector<Handle<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& h : batch) {
            Object* o = h.Get();
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o)) DestroyObjectNow(so);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
    }
}

void Engine::RunDestroyCallbacks(SceneObject& object) {
    std::vector<Handle<Component>> components;
    object.Visit([&](SceneObject& o) {
        for (auto& c : o.components_)
            if (c->awake_ && !c->destroyed_) components.emplace_back(c.get());
        return true;
    });
    for (auto& h : components) {
        Component* c = h.Get();
        if (!c || c->destroyed_) continue;
        // Set before the callback, so a destroy triggered from inside OnDestroy cannot call it
        // again.
        c->destroyed_ = true;
        detail::Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
}

void Engine::DestroyObjectNow(SceneObject* object) {
    Handle<SceneObject> handle(object);
    // Marks the whole subtree first, so destroy requests made by the callbacks below for any part
    // of it are ignored.
    object->Visit([](SceneObject& o) {
        o.destroying_ = true;
        o.destroyRequested_ = true;
        return true;
    });
    object->RefreshActive();  // OnDisable down the tree
    if (!handle) return;
    RunDestroyCallbacks(*object);
    if (!handle) return;
    // Takes over ownership, so the tree stays alive until owned is reset at the end.
    auto owned = object->Detach();
    object->Visit([](SceneObject& o) {
        o.MarkDead();
        for (auto& c : o.components_) c->MarkDead();
        return true;
    });
    if (SceneObject* parent = object->parent_) parent->transform_->OnChildrenChanged();
    owned.reset();
}

// Deactivate runs OnDisable before OnDestroy, and either may delete the component by another
// route, hence the handle checks. The owner's list is searched only afterwards, because callbacks
// can change it.
void Engine::DestroyComponentNow(Component* c) {
    Handle<Component> handle(c);
    c->destroyRequested_ = true;
    c->Deactivate();
    if (handle && c->awake_ && !c->destroyed_) {
        c->destroyed_ = true;
        detail::Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    if (!handle) return;
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    c->MarkDead();
    list.erase(it);
}

// ---- scenes ----

void Engine::UnloadScene(Scene& scene) {
    scene.loaded_ = false;
    // Roots are destroyed one by one; a callback may add more, so loop until empty (bounded).
    for (int round = 0; round < 16 && !scene.roots_.empty(); ++round) {
        std::vector<Handle<SceneObject>> roots;
        for (auto& r : scene.roots_) roots.emplace_back(r.get());
        for (auto& h : roots)
            if (SceneObject* r = h.Get()) DestroyObjectNow(r);
    }
    // Roots still left after 16 rounds are released here without their callbacks.
    scene.roots_.clear();
}

void Engine::ReplaceScenes(const std::string& name) {
    std::vector<std::unique_ptr<Scene>> old;
    // The old scenes leave the list before any callback runs, so HasLoaded already denies them;
    // the persistent scene is not touched.
    old.swap(scenes_);
    auto fresh = std::make_unique<Scene>(*this, name, nextSceneId_++);
    Scene* raw = fresh.get();
    // New objects made by OnDisable/OnDestroy of the old scenes land in the new one.
    scenes_.push_back(std::move(fresh));
    active_ = raw;
    for (auto& scene : old) UnloadScene(*scene);
}

// ---- application events ----

template <class Fn>
void Engine::ForEachActiveComponent(Fn&& fn) {
    // Targets are gathered before any call, as a callback may change the tree. One that an earlier
    // callback disables is still called; one that was deleted is skipped.
    std::vector<Handle<Component>> targets;
    for (Scene* scene : LoadedScenes()) {
        for (auto& root : scene->roots_) {
            root->Visit(
                [&](SceneObject& o) {
                    for (auto& c : o.components_)
                        if (c->activeAndEnabled_) targets.emplace_back(c.get());
                    return true;
                },
                false);
        }
    }
    for (auto& h : targets)
        if (Component* c = h.Get()) fn(c);
}

// Repeated reports of the same state are ignored. The new state is stored first, so callbacks that
// ask IsPaused() see it, and components hear of it before the event's listeners.
void Engine::SendPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ForEachActiveComponent([paused](Component* c) { detail::Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
    pauseChanged_.Raise(paused);
}

void Engine::SendFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    ForEachActiveComponent([focused](Component* c) { detail::Guarded(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); }); });
    focusChanged_.Raise(focused);
}

void Engine::SendQuit() {
    // Run sends this at its end and Shutdown asks again, so the flag keeps it to one delivery.
    if (quitSent_) return;
    quitSent_ = true;
    ForEachActiveComponent([](Component* c) { detail::Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
    quitting_.Raise();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    SendQuit();
    shutDown_ = true;
    Engine* before = g_current;
    g_current = this;  // callbacks of the teardown act on this engine
    sceneState_->pending_.clear();
    for (auto& scene : scenes_) UnloadScene(*scene);
    // Unloaded last, so callbacks in the ordinary scenes can still reach persistent objects.
    if (persistent_) UnloadScene(*persistent_);
    routines_->Clear();
    startQueue_.clear();
    destroyQueue_.clear();
    delayed_.clear();
    g_current = before;
}

}  // namespace loom
