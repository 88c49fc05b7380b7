#include "game/views/kit/PictureShelf.h"

#include "engine/runtime/JobThread.h"

#include <chrono>

namespace {

// The painter thread the shelves share, at a lowered priority: jobs in the order they were queued;
// at exit the job in work is finished and the rest are dropped.
loom::JobThread& PainterThread() {
    static loom::JobThread painter(loom::JobThread::Priority::Lowered);
    return painter;
}

}  // namespace

loom::SpritePtr PictureShelf::Get(int picture) {
    std::unique_lock lock(lock_);
    if (auto it = pictures_.find(picture); it != pictures_.end()) {
        const std::shared_future<loom::SpritePtr> painted = it->second;
        lock.unlock();  // other numbers stay reachable while this one is waited for
        return painted.get();
    }
    std::promise<loom::SpritePtr> painting;
    pictures_.emplace(picture, painting.get_future().share());
    lock.unlock();
    try {
        loom::SpritePtr sprite = paint_(picture);
        painting.set_value(sprite);
        return sprite;
    } catch (...) {
        painting.set_exception(std::current_exception());
        throw;
    }
}

void PictureShelf::PaintAhead(const std::vector<int>& pictures) {
    std::vector<int> wanted;
    {
        std::lock_guard lock(lock_);
        for (int picture : pictures)
            if (!pictures_.contains(picture)) wanted.push_back(picture);
    }
    if (wanted.empty()) return;
    PainterThread().Enqueue([this, wanted = std::move(wanted)] {
        for (int picture : wanted) Get(picture);
    });
}

bool PictureShelf::Holds(int picture) {
    std::lock_guard lock(lock_);
    const auto it = pictures_.find(picture);
    return it != pictures_.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
