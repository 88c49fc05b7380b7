#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace loom {

// One thread that runs queued jobs in the order they were queued. It starts with the first job; when
// it goes, the job in work is finished and the jobs still waiting are dropped.
class JobThread {
public:
    enum class Priority { Normal, Lowered };

    explicit JobThread(Priority priority = Priority::Normal) : priority_(priority) {}
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    void Enqueue(std::function<void()> job);

private:
    void Run();

    const Priority priority_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace loom
