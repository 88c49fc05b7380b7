#pragma once

#include "engine/math/Math.h"

#include <cstddef>
#include <vector>

namespace loom {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerEventKind { Down, Move, Up, SecondaryDown, SecondaryUp };

struct PointerEvent {
    PointerEventKind kind;
    int id;          // pointer / finger id; the mouse is 0 (Secondary*: the right mouse button)
    Vec2 position;   // screen pixels, origin top left
};

// The engine's input state: events are queued (by the platform, or by tests) and take effect at the
// start of the next frame. The primary pointer is the mouse, or the first finger down; with
// multi-touch off, further fingers are ignored while one is down.
class InputState {
public:
    void Queue(PointerEvent event) { queued_.push_back(event); }
    void QueueDown(Vec2 position, int id = 0) { Queue({PointerEventKind::Down, id, position}); }
    void QueueMove(Vec2 position, int id = 0) { Queue({PointerEventKind::Move, id, position}); }
    void QueueUp(Vec2 position, int id = 0) { Queue({PointerEventKind::Up, id, position}); }

    void QueueSecondaryDown(Vec2 position) { Queue({PointerEventKind::SecondaryDown, 0, position}); }
    void QueueSecondaryUp(Vec2 position) { Queue({PointerEventKind::SecondaryUp, 0, position}); }
    // The back key (the phone's back button, Escape on a desktop).
    void QueueBack() { backQueued_ = true; }

    bool PointerDown() const { return down_ && !suppressed_; }
    bool PointerHeld() const { return held_ && !suppressed_; }
    bool PointerUp() const { return up_ && !suppressed_; }
    Vec2 PointerPosition() const { return position_; }
    bool SecondaryDown() const { return secondaryDown_ && !suppressed_; }
    bool SecondaryHeld() const { return secondaryHeld_ && !suppressed_; }
    bool BackPressed() const { return back_; }
    bool MultiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    const std::vector<Touch>& Touches() const { return suppressed_ ? kNoTouches : touches_; }
    // Everything reads as released for the rest of this frame (an overlay swallowing the input).
    void SuppressThisFrame() { suppressed_ = true; }

    // Keys by the window back end's key codes (27 is escape, letters are their lower-case code).
    void QueueKeyDown(int key) { queuedKeys_.push_back(key); }
    bool KeyDown(int key) const;
    // A key someone handles while it is claimed: the back end leaves its own use of it alone.
    void SetKeyClaimed(int key, bool claimed);
    bool IsKeyClaimed(int key) const;

    // Called by the engine: clears the per-frame flags, then applies what was queued.
    void BeginFrame();
    void ApplyQueued();
    void Reset();

private:
    void Apply(const PointerEvent& event);
    Touch* FindTouch(int id);

    std::vector<PointerEvent> queued_;
    std::vector<int> queuedKeys_, keysDown_, claimedKeys_;
    std::vector<Touch> touches_;
    static inline const std::vector<Touch> kNoTouches{};
    bool down_ = false, held_ = false, up_ = false;
    bool secondaryDown_ = false, secondaryHeld_ = false, suppressed_ = false;
    bool back_ = false, backQueued_ = false;
    bool multiTouch_ = true;
    int primaryId_ = -1;
    Vec2 position_;
};

// Input of the current engine (Engine::Current).
class Input {
public:
    static bool PointerDown();  // went down this frame
    static bool PointerHeld();
    static bool PointerUp();    // went up this frame
    static Vec2 PointerPosition();
    static bool SecondaryDown();  // the right mouse button went down this frame
    static bool SecondaryHeld();
    // The back key went down this frame; the screens decide what it does (nothing quits on it).
    static bool BackPressed();
    // Input reads as released for the rest of this frame.
    static void SuppressThisFrame();
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    // The key went down this frame.
    static bool GetKeyDown(int key);
    static void SetKeyClaimed(int key, bool claimed);
    static std::size_t TouchCount();
    static Touch GetTouch(std::size_t index);  // a default Touch when out of range

    // Scripted input (tests, tools): takes effect at the start of the next frame.
    static void InjectPointerDown(Vec2 position, int id = 0);
    static void InjectPointerMove(Vec2 position, int id = 0);
    static void InjectPointerUp(Vec2 position, int id = 0);
    static void InjectKeyDown(int key);
    static void InjectBack();
};

}  // namespace loom
