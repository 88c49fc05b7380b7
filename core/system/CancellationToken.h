#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Modules::General {

namespace detail {
class CancellationState {
public:
    bool IsCancellationRequested() const { return canceled_.load(std::memory_order_acquire); }
    // Runs `callback` at once when already cancelled (returns 0), else keeps it and returns its id.
    std::uint64_t Register(std::function<void()> callback);
    void Unregister(std::uint64_t id);
    void Cancel();

private:
    std::atomic<bool> canceled_{false};
    std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks_;
};
}  // namespace detail

// Removes its callback from the token when destroyed or disposed.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
        if (this != &other) {
            Dispose();
            state_ = std::move(other.state_);
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Dispose() {
        if (id_ == 0) return;
        if (auto state = state_.lock()) state->Unregister(id_);
        id_ = 0;
    }

private:
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// Observes a cancellation request of its source. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool CanBeCanceled() const { return state_ != nullptr; }
    bool IsCancellationRequested() const { return state_ && state_->IsCancellationRequested(); }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Calls `callback` once when cancellation is requested (at once when it already was).
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a.state_ == b.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class IClock;

// Signals cancellation to its tokens.
class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->IsCancellationRequested(); }
    // Runs every registered callback once, on this thread.
    void Cancel() { state_->Cancel(); }
    // Cancels when `milliseconds` have passed on `clock` (the default clock when null).
    void CancelAfter(std::int64_t milliseconds, IClock* clock = nullptr);

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace Modules::General
