#include "game/views/UIPensilHint.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/runtime/SceneObject.h"
#include "game/views/EmptyFrameUIController.h"

void UIPensilHint::SetStateForTesting(int state) {
    if (state < 0 || state > 5) throw std::out_of_range("state");
    state_ = static_cast<HintState>(state);
}

void UIPensilHint::Trigger(const char* name) {
    if (loom::Animator* animator = _animator.Get()) animator->SetTrigger(name);
}

void UIPensilHint::ApplyPensilHint(loom::Vec3 charPos, EmptyFrameUIController* emptyFrame) {
    charPos_ = charPos;
    emptyFrame_ = emptyFrame;
    NextState();
}

void UIPensilHint::NextState() {
    switch (state_) {
        case HintState::Wait:
            GetTransform().SetPosition(charPos_);
            Trigger("Appear");
            if (EmptyFrameUIController* cell = emptyFrame_.Get()) cell->OpenHint(kOpenDelay);
            state_ = HintState::Appearing;
            break;
        case HintState::Appearing:
        case HintState::Drawing:
        case HintState::Resetting:
        case HintState::Hiding:
            break;
        case HintState::DrawEnded:
            if (loom::Animator* animator = _animator.Get()) animator->ResetTrigger("Reset");
            Trigger("Hide");
            state_ = HintState::Hiding;
            break;
        default:
            throw std::out_of_range("state");
    }
}

void UIPensilHint::AppearEnded() {
    state_ = HintState::Drawing;
    Trigger("Draw");
}

void UIPensilHint::DrawEnded() {
    state_ = HintState::DrawEnded;
    NextState();
}

void UIPensilHint::HideEnded() { state_ = HintState::Wait; }
