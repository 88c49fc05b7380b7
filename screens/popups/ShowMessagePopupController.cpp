#include "screens/popups/ShowMessagePopupController.h"

#include "engine/runtime/Time.h"

void ShowMessagePopupController::ShowMessage(const std::string& message) {
    if (fade_) StopRoutine(fade_);
    message_ = message;
    shown_ = true;
    alpha_ = 1;
    ++shows_;
    fade_ = IsActiveAndEnabled() ? StartRoutine(Fade()) : loom::RoutineRef{};
}

void ShowMessagePopupController::HideNow() {
    if (!shown_) return;
    if (fade_) StopRoutine(fade_);
    fade_ = {};
    shown_ = false;
    alpha_ = 0;
}

loom::Routine ShowMessagePopupController::Fade() {
    co_await loom::WaitSeconds{1.0f};
    float elapsed = 0;
    while (elapsed < 1.0f) {
        co_await loom::NextFrame{};
        elapsed += loom::Time::DeltaTime();
        alpha_ = elapsed < 1.0f ? 1.0f - elapsed : 0.0f;
    }
    shown_ = false;
    fade_ = {};
}
