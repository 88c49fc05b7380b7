#include "game/views/kit/PictureShelf.h"

#include "engine/os/Os.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

namespace {

// The painter thread the shelves share, at a lowered priority: jobs in the order they were queued;
// at exit the job in work is finished and the rest are dropped.
class PainterThread {
public:
    static PainterThread& Shared() {
        static PainterThread painter;
        return painter;
    }

    void Enqueue(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
            jobs_.push_back(std::move(job));
        }
        ready_.notify_one();
    }

    ~PainterThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            jobs_.clear();
        }
        ready_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run() {
        loom::Os::LowerThisThreadPriority();
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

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
    PainterThread::Shared().Enqueue([this, wanted = std::move(wanted)] {
        for (int picture : wanted) Get(picture);
    });
}

bool PictureShelf::Holds(int picture) {
    std::lock_guard lock(lock_);
    const auto it = pictures_.find(picture);
    return it != pictures_.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
