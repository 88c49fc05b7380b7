/*
 * Drives component routines frame by frame. Each co_await of a wait records its condition in the
 * promise, and StepAll later tests the innermost routine of each entry and resumes it once the
 * condition holds. A coroutine frame must not be destroyed while it executes, so Stop merely flags
 * a running entry and Resume finishes it after it suspends. Finished entries stay in the list,
 * marked dead, until StepAll erases them.
 */
#include "engine/runtime/Routine.h"

#include "engine/runtime/Component.h"
#include "engine/runtime/Engine.h"
#include "engine/os/Log.h"
#include "engine/runtime/Time.h"

#include <algorithm>

namespace loom {

namespace {
constexpr double kTimeSlack = 1e-6;  // frame steps like 0.1 s do not add up exactly

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

using Promise = Routine::promise_type;

Promise::Ready Promise::await_transform(NextFrame) {
    wait = Wait::Frame;
    return {false};
}

Promise::Ready Promise::await_transform(WaitSeconds w) {
    wait = Wait::Scaled;
    until = Time::ScaledTime() + w.seconds;
    return {false};
}

Promise::Ready Promise::await_transform(WaitSecondsRealtime w) {
    wait = Wait::Realtime;
    until = Time::RealtimeSinceStartup() + w.seconds;
    return {false};
}

Promise::Ready Promise::await_transform(WaitUntil w) {
    // A condition that already holds, or an empty one, does not suspend: the routine carries on
    // within the same step.
    if (!w.predicate || w.predicate()) return {true};
    wait = Wait::Until;
    predicate = std::move(w.predicate);
    return {false};
}

Promise::Ready Promise::await_transform(WaitWhile w) {
    if (!w.predicate || !w.predicate()) return {true};
    wait = Wait::While;
    predicate = std::move(w.predicate);
    return {false};
}

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
    for (auto& e : entries_) {
        if (e->dead) continue;
        e->dead = true;
        e->root.destroy();
        e->owner->routineCount_--;
    }
    entries_.clear();
}

RoutineRef RoutineRunner::Start(Component* owner, Routine routine) {
    if (!routine.handle_) return {};
    auto entry = std::make_unique<Entry>(Entry{++nextId_, owner, std::exchange(routine.handle_, {}), engine_.time_.frameCount});
    // Entries live behind unique_ptr, so this pointer stays good when the first step starts more
    // routines and the vector grows.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    owner->routineCount_++;
    Resume(*raw, raw->root);
    return RoutineRef{raw->id};
}

void RoutineRunner::Resume(Entry& entry, Routine::Handle leaf) {
    entry.running = true;
    // Limits a routine to one step per frame: started in frame 5, it is skipped by StepAll(5) and
    // next considered in frame 6.
    entry.lastFrame = engine_.time_.frameCount;
    leaf.resume();
    entry.running = false;
    if (entry.stopped || entry.root.done()) Finish(entry);
}

void RoutineRunner::Finish(Entry& entry) {
    if (entry.dead) return;
    if (entry.root.done() && entry.root.promise().error) {
        Log::Error("Routine of '" + entry.owner->Name() + "' ended by an exception: " + ErrorText(entry.root.promise().error));
    }
    // Marked before the destroy, because destructors of the routine's locals may call Stop or
    // StopAll, which then pass over this entry. Destroying the root frees nested routines too,
    // since each is held by an awaiter in its parent's frame.
    entry.dead = true;
    entry.root.destroy();
    entry.owner->routineCount_--;
}

void RoutineRunner::Stop(Component* owner, RoutineRef ref) {
    for (auto& e : entries_) {
        if (e->id != ref.id || e->owner != owner || e->dead) continue;
        if (e->running) e->stopped = true;
        else Finish(*e);
        return;
    }
}

void RoutineRunner::StopAll(Component* owner) {
    for (auto& e : entries_) {
        if (e->owner != owner || e->dead) continue;
        if (e->running) e->stopped = true;
        else Finish(*e);
    }
}

bool RoutineRunner::IsRunning(RoutineRef ref) const {
    for (const auto& e : entries_)
        if (e->id == ref.id) return !e->dead && !e->stopped;
    return false;
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

bool RoutineRunner::IsReady(Routine::promise_type& p, Entry& entry) {
    using Wait = Routine::promise_type::Wait;
    switch (p.wait) {
        case Wait::None:
        case Wait::Frame:
            return true;
        case Wait::Scaled:
            // Ten steps of 0.1 add up to 0.9999999999999999; without the slack a one-second wait
            // would take an extra frame.
            return engine_.time_.scaledTime + kTimeSlack >= p.until;
        case Wait::Realtime:
            return Time::RealtimeSinceStartup() + kTimeSlack >= p.until;
        case Wait::Until:
        case Wait::While:
            try {
                bool value = p.predicate();
                return p.wait == Wait::Until ? value : !value;
            } catch (const std::exception& e) {
                Log::Error("Routine of '" + entry.owner->Name() + "' stopped: its wait condition threw: " + e.what());
                Finish(entry);
                return false;
            }
        case Wait::Child:
            return false;
    }
    return false;
}

void RoutineRunner::StepAll(std::int64_t frame) {
    // A nested call would erase entries while the outer loop is still indexing them.
    if (stepping_) return;
    stepping_ = true;
    // Goes by index because a resumed routine may start others and reallocate the vector.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (entry.dead || entry.lastFrame >= frame) continue;
        // While a nested routine runs, its parents wait on Child, so the walk goes down to the one
        // with a real wait. When that one ends, its final suspend continues the parent within the
        // same step.
        Routine::Handle leaf = entry.root;
        while (leaf.promise().wait == Routine::promise_type::Wait::Child && leaf.promise().child) leaf = leaf.promise().child;
        // The predicate is outside code and may stop this very entry, so `dead` is tested again
        // before the promise is touched.
        if (!IsReady(leaf.promise(), entry) || entry.dead) continue;
        leaf.promise().wait = Routine::promise_type::Wait::None;
        leaf.promise().predicate = nullptr;
        Resume(entry, leaf);
    }
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
    stepping_ = false;
}

}  // namespace loom
