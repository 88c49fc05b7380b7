#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

class EmptyFrameUIController;
namespace loom {
class Animator;
class LineRenderer;
class SceneObject;
class ShapeRenderer;
}  // namespace loom

// The pencil that shows up on the cell a hint opens and plays its drawing there. Its animator has the
// triggers "Appear", "Draw", "Hide" and "Reset"; the ends of the appear, draw and hide animations call
// AppearEnded, DrawEnded and HideEnded. A hint that arrives while the pencil is busy only replaces
// the remembered place.
//
// How to build: add it to a world object of the play scene (it draws a pencil of its own, tip at the
// object's position, and makes its animator when `_animator` is unset); the play screen calls
// ApplyPensilHint with each hint's cell position.
class UIPensilHint : public loom::Component {
public:
    // Clip lengths of the pencil's animations, seconds.
    static constexpr float kAppearTime = 0.35f;
    static constexpr float kDrawTime = 0.9f;
    static constexpr float kHideTime = 0.3f;
    static constexpr int kSortingLayer = 70;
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
    // The pencil's drawing (its alpha and scale follow the clips).
    loom::SceneObject* Pencil() const { return pencil_; }
    float PencilAlpha() const { return alpha_; }
    // Test hook: any state, checked as the engine's animator would deliver it.
    void SetStateForTesting(int state);

protected:
    void Awake() override;

private:
    void NextState();
    void Trigger(const char* name);
    void BuildLook();
    void BuildAnimator();
    void SetPencilAlpha(float a);
    void OnAnimationEvent(const std::string& name);

    loom::SceneObject* pencil_ = nullptr;
    std::vector<loom::ShapeRenderer*> shapes_;
    std::vector<loom::LineRenderer*> lines_;
    float alpha_ = 0;
    HintState state_ = HintState::Wait;
    loom::Vec3 charPos_;
    loom::Handle<EmptyFrameUIController> emptyFrame_;
};
