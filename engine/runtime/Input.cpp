/*
 * Turns queued pointer, key and back events into input state that stays fixed for a frame, and
 * answers the static input queries from the current engine's state. A frame first calls BeginFrame
 * to drop the one-frame flags, then ApplyQueued to replay the queue in arrival order; the other
 * order would wipe new presses before game code saw them. Injected events only join the queue, so
 * queries show them after the next ApplyQueued. One pointer at a time is primary and drives the
 * down, held, up and position values, while the touch list follows each accepted finger.
 */
#include "engine/runtime/Input.h"

#include "engine/runtime/Engine.h"

#include <algorithm>

namespace loom {

// Held flags and the primary id survive, since a press can span many frames.
void InputState::BeginFrame() {
    down_ = up_ = secondaryDown_ = suppressed_ = back_ = false;
    keysDown_.clear();
    // Must run before the phase reset below, which would turn lifted fingers into Stationary
    // touches that never leave the list.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
}

bool InputState::KeyDown(int key) const {
    return !suppressed_ && std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

// Erasing first keeps at most one entry per key, so a single release undoes repeated claims.
void InputState::SetKeyClaimed(int key, bool claimed) {
    std::erase(claimedKeys_, key);
    if (claimed) claimedKeys_.push_back(key);
}

bool InputState::IsKeyClaimed(int key) const {
    return std::find(claimedKeys_.begin(), claimedKeys_.end(), key) != claimedKeys_.end();
}

void InputState::ApplyQueued() {
    keysDown_.insert(keysDown_.end(), queuedKeys_.begin(), queuedKeys_.end());
    queuedKeys_.clear();
    std::vector<PointerEvent> events;
    events.swap(queued_);
    for (const auto& e : events) Apply(e);
    // Several back presses queued between two frames count as one.
    back_ = backQueued_;
    backQueued_ = false;
}

// A pointer that was held ends without an up flag. Claimed keys, the multi-touch setting and the
// last position are kept.
void InputState::Reset() {
    queued_.clear();
    queuedKeys_.clear();
    keysDown_.clear();
    touches_.clear();
    down_ = held_ = up_ = secondaryDown_ = secondaryHeld_ = suppressed_ = back_ = backQueued_ = false;
    primaryId_ = -1;
}

Touch* InputState::FindTouch(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void InputState::Apply(const PointerEvent& e) {
    switch (e.kind) {
        case PointerEventKind::Down: {
            // With id 0 held, a Down from id 1 stops here, and its later Up matches neither a
            // touch nor the primary.
            if (primaryId_ >= 0 && primaryId_ != e.id && !multiTouch_) return;  // a second finger, ignored
            // An id pressed again in the frame it lifted still has its Ended entry, which is
            // reused.
            if (Touch* t = FindTouch(e.id)) {
                t->position = e.position;
                t->phase = TouchPhase::Began;
            } else {
                touches_.push_back({e.id, e.position, TouchPhase::Began});
            }
            if (primaryId_ < 0) {
                primaryId_ = e.id;
                down_ = held_ = true;
                position_ = e.position;
            }
            break;
        }
        case PointerEventKind::Move: {
            if (Touch* t = FindTouch(e.id)) {
                t->position = e.position;
                // Began outlasts moves in the same frame, so the start of a touch is not missed.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            // The primary pointer, or a hovering mouse.
            if (e.id == primaryId_ || (primaryId_ < 0 && e.id == 0)) position_ = e.position;
            break;
        }
        case PointerEventKind::SecondaryDown:
            secondaryDown_ = secondaryHeld_ = true;
            if (primaryId_ < 0) position_ = e.position;
            break;
        case PointerEventKind::SecondaryUp:
            secondaryHeld_ = false;
            break;
        case PointerEventKind::Up: {
            if (Touch* t = FindTouch(e.id)) {
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            }
            if (e.id == primaryId_) {
                // Fingers still down are not promoted; the next Down becomes primary. A Down and
                // Up in one frame leave down and up both true and held false.
                primaryId_ = -1;
                held_ = false;
                up_ = true;
                position_ = e.position;
            }
            break;
        }
    }
}

bool Input::PointerDown() { return Engine::Current().GetInput().PointerDown(); }
bool Input::PointerHeld() { return Engine::Current().GetInput().PointerHeld(); }
bool Input::PointerUp() { return Engine::Current().GetInput().PointerUp(); }
Vec2 Input::PointerPosition() { return Engine::Current().GetInput().PointerPosition(); }
bool Input::SecondaryDown() { return Engine::Current().GetInput().SecondaryDown(); }
bool Input::SecondaryHeld() { return Engine::Current().GetInput().SecondaryHeld(); }
bool Input::BackPressed() { return Engine::Current().GetInput().BackPressed(); }
void Input::SuppressThisFrame() { Engine::Current().GetInput().SuppressThisFrame(); }
bool Input::MultiTouchEnabled() { return Engine::Current().GetInput().MultiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool enabled) { Engine::Current().GetInput().SetMultiTouchEnabled(enabled); }
std::size_t Input::TouchCount() { return Engine::Current().GetInput().Touches().size(); }
Touch Input::GetTouch(std::size_t index) {
    const auto& touches = Engine::Current().GetInput().Touches();
    // The list can shrink between frames, so an index past its end yields a default Touch.
    return index < touches.size() ? touches[index] : Touch{};
}
void Input::InjectPointerDown(Vec2 position, int id) { Engine::Current().GetInput().QueueDown(position, id); }
void Input::InjectPointerMove(Vec2 position, int id) { Engine::Current().GetInput().QueueMove(position, id); }
void Input::InjectPointerUp(Vec2 position, int id) { Engine::Current().GetInput().QueueUp(position, id); }
void Input::InjectKeyDown(int key) { Engine::Current().GetInput().QueueKeyDown(key); }
bool Input::GetKeyDown(int key) { return Engine::Current().GetInput().KeyDown(key); }
void Input::SetKeyClaimed(int key, bool claimed) { Engine::Current().GetInput().SetKeyClaimed(key, claimed); }
void Input::InjectBack() { Engine::Current().GetInput().QueueBack(); }

}  // namespace loom
