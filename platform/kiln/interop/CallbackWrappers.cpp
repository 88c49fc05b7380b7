/*
 * Maps integer handles to live callback wrappers, so native code holds a number and not a pointer.
 * ToIntPtr registers a wrapper, Lookup finds it when the number comes back, and Free drops the
 * table's ownership.
 */
#include "platform/kiln/interop/CallbackWrappers.h"

#include "core/system/Exceptions.h"

#include <mutex>
#include <unordered_map>

namespace Modules::Kiln::InteropServices::PInvoke {

namespace {
struct HandleTable {
    std::mutex mutex;
    // Starts at 1 because 0 means "no handle" in ToIntPtr, Dispose and Lookup.
    std::intptr_t next = 1;
    std::unordered_map<std::intptr_t, std::shared_ptr<CallbackWrapper>> live;
};
HandleTable& Table() {
    static HandleTable table;
    return table;
}
}  // namespace

void detail::ThrowWrapperNull() { throw Modules::General::ArgumentNullException("wrapper"); }

std::intptr_t CallbackWrapper::ToIntPtr() {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    if (handle_ != 0) return handle_;  // also once freed: the value stays stale and is never reissued
    handle_ = table.next++;
    table.live.emplace(handle_, shared_from_this());
    return handle_;
}

void CallbackWrapper::Dispose() {
    // handle_ stays set after this, so a second Dispose reaches Free, finds no entry and returns.
    if (handle_ != 0) Free(handle_);
}

std::shared_ptr<CallbackWrapper> CallbackWrapper::Lookup(std::intptr_t value) {
    if (value == 0) return nullptr;
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.live.find(value);
    // The returned copy shares ownership, so the wrapper outlives a Free that happens during its
    // callback.
    return it == table.live.end() ? nullptr : it->second;
}

void CallbackWrapper::Free(std::intptr_t value) {
    // Declared before the lock, so it is destroyed after the unlock; a wrapper's destructor may
    // then use the table without deadlock.
    std::shared_ptr<CallbackWrapper> released;  // destroyed outside the lock
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.live.find(value);
    if (it == table.live.end()) return;
    released = std::move(it->second);
    table.live.erase(it);
}

std::size_t CallbackWrapper::LiveHandles() {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    return table.live.size();
}

void CallbackWrapper::Guarded(const char* kind, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        loom::Log::Error(std::string("Callback wrapper (") + kind + "): the callback failed: " + e.what());
    } catch (...) {
        loom::Log::Error(std::string("Callback wrapper (") + kind + "): the callback failed");
    }
}

}  // namespace Modules::Kiln::InteropServices::PInvoke
