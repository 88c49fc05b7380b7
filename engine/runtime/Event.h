#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace loom {

// Multicast callback list. Handlers may be added and removed from any thread and from inside a
// handler; a raise calls the handlers that were subscribed when it began, on the raising thread.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        if (!handler) return 0;
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        Token token = ++lastToken_;
        next->emplace_back(token, std::move(handler));
        list_ = std::move(next);
        return token;
    }
    void Remove(Token token) {
        std::lock_guard lock(mutex_);
        if (!list_) return;
        auto next = std::make_shared<List>();
        for (const auto& entry : *list_)
            if (entry.first != token) next->push_back(entry);
        list_ = std::move(next);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        list_.reset();
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return list_ ? list_->size() : 0;
    }
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = list_;
        }
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.second(args...);
    }

private:
    using List = std::vector<std::pair<Token, Handler>>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
    Token lastToken_ = 0;
};

}  // namespace loom
