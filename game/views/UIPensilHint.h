#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

class EmptyFrameUIController;
namespace loom {
class Animator;
}

// The pencil that shows up on the cell a hint opens and plays its drawing there. Its animator has the
// triggers "Appear", "Draw", "Hide" and "Reset"; the ends of the appear, draw and hide animations call
// AppearEnded, DrawEnded and HideEnded. A hint that arrives while the pencil is busy only replaces
// the remembered place.
class UIPensilHint : public loom::Component {
public:
    enum class HintState { Wait = 0, Appearing = 1, Drawing = 2, DrawEnded = 3, Resetting = 4, Hiding = 5 };
    static constexpr float kMoveTime = 0.2f;
    // Seconds after the pencil appears at which its cell shows the letter.
    static constexpr float kOpenDelay = 0.5f;

    loom::Handle<loom::Animator> _animator;

    void ApplyPensilHint(loom::Vec3 charPos, EmptyFrameUIController* emptyFrame);
    void AppearEnded();
    void DrawEnded();
    void HideEnded();

    HintState State() const { return state_; }
    // Test hook: any state, checked as the engine's animator would deliver it.
    void SetStateForTesting(int state);

private:
    void NextState();
    void Trigger(const char* name);

    HintState state_ = HintState::Wait;
    loom::Vec3 charPos_;
    loom::Handle<EmptyFrameUIController> emptyFrame_;
};
