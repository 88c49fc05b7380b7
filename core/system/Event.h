#pragma once

#include "core/system/Delegate.h"

#include <atomic>
#include <memory>

namespace Modules::General {

template <class Signature>
class Event;

// A multicast event (usually a static member): handlers are added and removed from any thread without a
// lock; the handler list is an immutable snapshot replaced atomically, so a raise that is running calls
// the handlers it started with.
template <class... A>
class Event<void(A...)> {
public:
    using Handler = Delegate<void(A...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(const Handler& handler) {
        if (!handler) return;
        auto current = list_.load(std::memory_order_acquire);
        for (;;) {
            auto next = std::make_shared<typename Handler::List>(current ? *current : typename Handler::List{});
            next->insert(next->end(), handler.InvocationList()->begin(), handler.InvocationList()->end());
            std::shared_ptr<const typename Handler::List> replacement = std::move(next);
            if (list_.compare_exchange_weak(current, replacement, std::memory_order_acq_rel)) return;
        }
    }

    // Removes the last occurrence of the handler (same method on the same receiver).
    void Remove(const Handler& handler) {
        if (!handler) return;
        auto current = list_.load(std::memory_order_acquire);
        for (;;) {
            auto replacement = Handler::RemoveFrom(current, *handler.InvocationList());
            if (replacement == current) return;
            if (list_.compare_exchange_weak(current, replacement, std::memory_order_acq_rel)) return;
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
    void Invoke(A... args) const { Handler::Invoke(list_.load(std::memory_order_acquire), args...); }
    void operator()(A... args) const { Invoke(args...); }

    bool HasHandlers() const {
        auto list = list_.load(std::memory_order_acquire);
        return list && !list->empty();
    }
    std::size_t Count() const {
        auto list = list_.load(std::memory_order_acquire);
        return list ? list->size() : 0;
    }
    void Clear() { list_.store(nullptr, std::memory_order_release); }

private:
    std::atomic<std::shared_ptr<const typename Handler::List>> list_;
};

}  // namespace Modules::General
