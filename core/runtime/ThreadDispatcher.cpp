/*
 * Keeps the main thread's id and the native attacher in process-wide atomics that other threads
 * read. Constructing a dispatcher records the id; CheckThreadAttach compares the calling thread
 * with it and either runs the callback directly or brackets it with attach and detach.
 */
#include "core/runtime/ThreadDispatcher.h"

#include <atomic>

#include "engine/runtime/SceneObject.h"

namespace Modules::General {

namespace {
// The recorded main thread; the default id means "none recorded".
std::atomic<std::thread::id> mainThread{};
std::atomic<INativeThreadAttacher*> attacher{nullptr};
}  // namespace

loom::Handle<ThreadDispatcher> ThreadDispatcher::instance;

ThreadDispatcher::ThreadDispatcher() { mainThread.store(std::this_thread::get_id(), std::memory_order_release); }

void ThreadDispatcher::Initialize() {
    if (instance) return;
    loom::SceneObject* object = loom::SceneObject::Create("ThreadDispatcher");
    loom::DontDestroyOnLoad(object);
    instance = object->AddComponent<ThreadDispatcher>();
}

bool ThreadDispatcher::IsMainThread(std::thread::id currentThread) {
    const std::thread::id main = mainThread.load(std::memory_order_acquire);
    return main == std::thread::id{} || currentThread == main;
}

void ThreadDispatcher::CheckThreadAttach(const std::function<void()>& callback) {
    // While no main thread is recorded, IsMainThread() is true, so the callback runs without an
    // attach on whichever thread called.
    INativeThreadAttacher* native = IsMainThread() ? nullptr : attacher.load(std::memory_order_acquire);
    if (native == nullptr) {
        if (callback) callback();
        return;
    }
    // Only an attach made here is undone: a nested call gets false and leaves the outer call's
    // attachment in place.
    const bool attachedHere = native->AttachCurrentThread();
    try {
        if (callback) callback();
    } catch (...) {
        if (attachedHere) native->DetachCurrentThread();
        throw;
    }
    if (attachedHere) native->DetachCurrentThread();
}

void ThreadDispatcher::SetNativeThreadAttacher(INativeThreadAttacher* value) {
    attacher.store(value, std::memory_order_release);
}

void ThreadDispatcher::ResetForTests() {
    mainThread.store(std::thread::id{}, std::memory_order_release);
    instance = nullptr;
}

}  // namespace Modules::General
