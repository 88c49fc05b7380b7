/*
 * Carries one cancellation request from a source to the callbacks registered through its tokens.
 * Source and tokens share one state, whose mutex guards both the callback list and the change to
 * cancelled. Callbacks run outside that mutex, so a callback may register or unregister on the
 * same state.
 */
#include "core/system/CancellationToken.h"

#include "core/system/Clock.h"
#include "core/system/Exceptions.h"

namespace Modules::General {

namespace detail {

std::uint64_t CancellationState::Register(std::function<void()> callback) {
    {
        std::lock_guard lock(mutex_);
        if (!IsCancellationRequested()) {
            std::uint64_t id = nextId_++;
            callbacks_.emplace_back(id, std::move(callback));
            return id;
        }
    }
    // An id of 0 means that nothing was kept; real ids start at 1.
    callback();
    return 0;
}

void CancellationState::Unregister(std::uint64_t id) {
    std::function<void()> removed;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
        if (it->first == id) {
            removed = std::move(it->second);
            callbacks_.erase(it);
            break;
        }
    }
}

void CancellationState::Cancel() {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(mutex_);
        if (IsCancellationRequested()) return;
        canceled_.store(true, std::memory_order_release);
        // Emptying the list under the lock that sets the flag leaves no gap: a concurrent Register
        // either is in this list or sees the flag and runs its callback itself.
        callbacks.swap(callbacks_);
    }
    for (auto& [id, callback] : callbacks) callback();
}

}  // namespace detail

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) return {};
    std::uint64_t id = state_->Register(std::move(callback));
    if (id == 0) return {};
    return CancellationRegistration(state_, id);
}

void CancellationTokenSource::CancelAfter(std::int64_t milliseconds, IClock* clock) {
    IClock& c = clock ? *clock : IClock::Default();
    // Held weakly so that a pending timer does not keep the state alive; once the state is gone
    // the call does nothing.
    std::weak_ptr<detail::CancellationState> weak = state_;
    c.Schedule(c.Now() + std::chrono::milliseconds(milliseconds), [weak] {
        if (auto state = weak.lock()) state->Cancel();
    });
}

}  // namespace Modules::General
