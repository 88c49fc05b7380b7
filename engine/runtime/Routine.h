#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace loom {

class Component;
class Engine;
struct RoutineRef;

// Awaitables of a routine.
struct NextFrame {};                                 // resume in the next frame
struct WaitSeconds { float seconds; };               // scaled time (stands still at time scale 0)
struct WaitSecondsRealtime { float seconds; };       // unscaled time
struct WaitUntil { std::function<bool()> predicate; };  // tested at once, then once per frame
struct WaitWhile { std::function<bool()> predicate; };

// A per-frame routine: a C++20 coroutine run by the engine on behalf of a component.
//
//   loom::Routine Blink() {
//       for (int i = 0; i < 3; ++i) {
//           owner.SetActive(false);
//           co_await loom::WaitSeconds{0.2f};
//           co_await loom::NextFrame{};
//       }
//       co_await Fade();               // a nested routine: its first step runs at once
//   }
//   component.StartRoutine(Blink());   // runs to the first suspension before returning
//
// Routines step after Update, at most once per frame each. They stop (their frames destroyed, locals
// included) when stopped, when their component is disabled or deactivated, or when it is destroyed. A
// routine is made suspended and does nothing until started or awaited; only the awaitables above and
// other routines can be awaited. An exception that escapes a routine ends it with a log line (a nested
// routine's exception passes to the routine awaiting it).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }

private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Routine::promise_type {
    enum class Wait { None, Frame, Scaled, Realtime, Until, While, Child };
    Wait wait = Wait::None;
    double until = 0;
    std::function<bool()> predicate;
    Handle child;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    struct Ready {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    struct Final {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) const noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    struct Nested {
        Routine child;
        Handle parent;
        bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
        std::coroutine_handle<> await_suspend(Handle p) noexcept {
            parent = p;
            child.handle_.promise().continuation = p;
            p.promise().wait = Wait::Child;
            p.promise().child = child.handle_;
            return child.handle_;
        }
        void await_resume() {
            if (parent) {
                parent.promise().wait = Wait::None;
                parent.promise().child = {};
            }
            if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
        }
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    Final final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    Ready await_transform(NextFrame);
    Ready await_transform(WaitSeconds w);
    Ready await_transform(WaitSecondsRealtime w);
    Ready await_transform(WaitUntil w);
    Ready await_transform(WaitWhile w);
    Nested await_transform(Routine&& child) { return Nested{std::move(child), {}}; }
};

// The engine's list of running routines (one per engine). Components use it through StartRoutine.
class RoutineRunner {
public:
    explicit RoutineRunner(Engine& engine) : engine_(engine) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineRef Start(Component* owner, Routine routine);
    void Stop(Component* owner, RoutineRef ref);
    void StopAll(Component* owner);
    bool IsRunning(RoutineRef ref) const;
    // One step of every routine that did not step in this frame yet and whose wait is over.
    void StepAll(std::int64_t frame);
    std::size_t Count() const;
    void Clear();

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle root;
        std::int64_t lastFrame;
        bool running = false;
        bool stopped = false;
        bool dead = false;
    };
    bool IsReady(Routine::promise_type& p, Entry& entry);
    void Resume(Entry& entry, Routine::Handle leaf);
    void Finish(Entry& entry);

    Engine& engine_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 0;
    bool stepping_ = false;
};

}  // namespace loom
