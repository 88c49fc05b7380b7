#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A multicast callback held in a static field. Adding and removing handlers is safe from any thread
// while the event is raised: each change builds a new handler list and publishes it with a
// compare-and-swap, retried until it succeeds. Raising calls the handlers of the list published
// when the raise began, in the order they were added.
template <class... Args>
class StaticEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    constexpr StaticEvent() noexcept = default;
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;

    // Adds a handler; the answer removes it again. An empty handler is ignored (answer 0).
    Id Add(Handler handler) {
        if (!handler) return 0;
        const Id id = nextId_.fetch_add(1, std::memory_order_relaxed) + 1;
        auto entry = std::make_shared<const Entry>(Entry{id, std::move(handler)});
        Update([&](List& list) {
            list.push_back(entry);
            return true;
        });
        return id;
    }

    // Removes the handler added under `id`; false when no such handler is there.
    bool Remove(Id id) {
        return Update([&](List& list) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if ((*it)->id == id) {
                    list.erase(it);
                    return true;
                }
            }
            return false;
        });
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = list_.load(std::memory_order_acquire);
        if (!list) return;
        for (const auto& entry : *list) entry->handler(args...);
    }

    std::size_t HandlerCount() const {
        const std::shared_ptr<const List> list = list_.load(std::memory_order_acquire);
        return list ? list->size() : 0;
    }

    void RemoveAll() { list_.store(nullptr, std::memory_order_release); }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    using List = std::vector<std::shared_ptr<const Entry>>;

    template <class Change>
    bool Update(Change change) {
        std::shared_ptr<const List> current = list_.load(std::memory_order_acquire);
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            if (!change(*next)) return false;
            std::shared_ptr<const List> published = next->empty() ? nullptr : std::move(next);
            if (list_.compare_exchange_weak(current, std::move(published), std::memory_order_acq_rel,
                                            std::memory_order_acquire))
                return true;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Id> nextId_{0};
};
