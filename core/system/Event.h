#pragma once

#include "core/system/Delegate.h"
#include "core/system/SpinLock.h"

#include <atomic>
#include <memory>

namespace Modules::General {

// A shared pointer read and replaced atomically: every access holds a spin lock for the few
// instructions of a pointer copy or swap (no destructor and no handler runs under it).
template <class T>
class AtomicSharedPointer {
public:
    std::shared_ptr<T> load() const {
        std::lock_guard lock(lock_);
        return value_;
    }
    // Replaces the value with `desired` when it still is `expected`; else `expected` becomes the value.
    bool compare_exchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::shared_ptr<T> old;  // released outside the lock
        std::lock_guard lock(lock_);
        if (value_ != expected) {
            old = std::move(expected);
            expected = value_;
            return false;
        }
        old = std::move(value_);
        value_ = std::move(desired);
        return true;
    }
    void store(std::shared_ptr<T> desired) {
        std::shared_ptr<T> old;
        std::lock_guard lock(lock_);
        old = std::move(value_);
        value_ = std::move(desired);
    }

private:
    mutable SpinLock lock_;
    std::shared_ptr<T> value_;
};

template <class Signature>
class Event;

// A multicast event (usually a static member): handlers are added and removed from any thread; the
// handler list is an immutable snapshot replaced atomically (compare and swap), so a raise that is
// running calls the handlers it started with, and no handler ever runs under a lock.
template <class... A>
class Event<void(A...)> {
public:
    using Handler = Delegate<void(A...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(const Handler& handler) {
        if (!handler) return;
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<typename Handler::List>(current ? *current : typename Handler::List{});
            next->insert(next->end(), handler.InvocationList()->begin(), handler.InvocationList()->end());
            std::shared_ptr<const typename Handler::List> replacement = std::move(next);
            if (list_.compare_exchange(current, replacement)) return;
        }
    }

    // Removes the last occurrence of the handler (same method on the same receiver).
    void Remove(const Handler& handler) {
        if (!handler) return;
        auto current = list_.load();
        for (;;) {
            auto replacement = Handler::RemoveFrom(current, *handler.InvocationList());
            if (replacement == current) return;
            if (list_.compare_exchange(current, replacement)) return;
        }
    }

    Event& operator+=(const Handler& handler) {
        Add(handler);
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    // Calls the handlers present when the raise starts, in the order they were added.
    void Invoke(A... args) const { Handler::Invoke(list_.load(), args...); }
    void operator()(A... args) const { Invoke(args...); }

    bool HasHandlers() const {
        auto list = list_.load();
        return list && !list->empty();
    }
    std::size_t Count() const {
        auto list = list_.load();
        return list ? list->size() : 0;
    }
    void Clear() { list_.store(nullptr); }

private:
    AtomicSharedPointer<const typename Handler::List> list_;
};

}  // namespace Modules::General
