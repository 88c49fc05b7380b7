#pragma once

#include <functional>
#include <thread>

#include "core/system/TypeBuilder.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace Modules::General {

// Attaches a thread to the native VM for the length of a native call and detaches it again; the
// platform layer installs the real one (none on the desktop: nothing to attach to).
class INativeThreadAttacher {
public:
    virtual ~INativeThreadAttacher() = default;
    // True when this call attached the thread; false when it was attached already (by the VM itself
    // or an outer call), which the caller then must not detach.
    virtual bool AttachCurrentThread() = 0;
    virtual void DetachCurrentThread() = 0;
};

// Records the main thread before the first scene loads and wraps calls into the native plug-ins: a call
// made off the main thread attaches its thread to the native VM for the length of the call.
class ThreadDispatcher final : public loom::Component {
public:
    // Records the current thread as the main thread.
    ThreadDispatcher();

    // Start-up hook: makes the hidden persistent object "ThreadDispatcher" with the dispatcher once
    // (again after the engine that held it has gone). Main thread.
    static void Initialize();
    // True when no dispatcher recorded a main thread yet, or when `currentThread` is the main thread.
    static bool IsMainThread(std::thread::id currentThread);
    static bool IsMainThread() { return IsMainThread(std::this_thread::get_id()); }
    // Runs callback; off the main thread the thread is attached around it, and detached afterwards only
    // when this call attached it. An error of callback passes to the caller (the thread is detached first).
    static void CheckThreadAttach(const std::function<void()>& callback);

    // The attacher used off the main thread (null: none). Not owned; it must outlive its use.
    static void SetNativeThreadAttacher(INativeThreadAttacher* attacher);
    // Forgets the recorded main thread and the dispatcher (tests).
    static void ResetForTests();

private:
    static loom::Handle<ThreadDispatcher> instance;
};

MODULES_TYPE(ThreadDispatcher, "Modules.General.ThreadDispatcher", .NoPublicConstructor())

}  // namespace Modules::General
