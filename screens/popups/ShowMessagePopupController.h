#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

// The short message banner: shown at full opacity, faded out over 1 s after 1 s, then hidden.
class ShowMessagePopupController : public loom::Component {
public:
    void ShowMessage(const std::string& message);
    void HideNow();

    bool Shown() const { return shown_; }
    const std::string& Message() const { return message_; }
    float Alpha() const { return alpha_; }
    int ShowCount() const { return shows_; }

private:
    loom::Routine Fade();

    std::string message_;
    bool shown_ = false;
    float alpha_ = 0;
    int shows_ = 0;
    loom::RoutineRef fade_;
};
