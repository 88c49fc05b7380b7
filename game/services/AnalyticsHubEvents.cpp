/*
 * Passes named events to an installed sink, or queues them while there is none. One mutex guards
 * both the sink and the queue, and the sink is called only after it is released.
 */
#include "game/services/AnalyticsHubEvents.h"

std::mutex& AnalyticsHubEvents::Mutex() {
    static std::mutex mutex;
    return mutex;
}

AnalyticsHubEvents::Sink& AnalyticsHubEvents::CurrentSink() {
    static Sink sink;
    return sink;
}

std::vector<std::string>& AnalyticsHubEvents::PendingEvents() {
    static std::vector<std::string> pending;
    return pending;
}

void AnalyticsHubEvents::SendEvent(std::string_view eventName) {
    Sink sink;
    {
        std::lock_guard lock(Mutex());
        if (!CurrentSink()) {
            PendingEvents().emplace_back(eventName);
            return;
        }
        // Calling a copy outside the lock lets a sink send events itself; the mutex is not
        // recursive, so calling it under the lock would deadlock.
        sink = CurrentSink();
    }
    sink(std::string(eventName));
}

void AnalyticsHubEvents::SetSink(Sink sink) {
    std::vector<std::string> pending;
    {
        std::lock_guard lock(Mutex());
        CurrentSink() = sink;
        // Removing the sink leaves the queue as it is.
        if (!sink) return;
        pending.swap(PendingEvents());
    }
    for (const auto& name : pending) sink(name);
}

std::vector<std::string> AnalyticsHubEvents::Pending() {
    std::lock_guard lock(Mutex());
    return PendingEvents();
}

void AnalyticsHubEvents::ResetForTesting() {
    std::lock_guard lock(Mutex());
    CurrentSink() = nullptr;
    PendingEvents().clear();
}
