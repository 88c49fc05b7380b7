#pragma once

#include <string>

#include "engine/runtime/Component.h"

// The tutorial's message popup; its button closes it.
class TutorialMessagePopupController : public loom::Component {
public:
    std::string message;

    void OnButtonPressed();
    int ButtonPresses() const { return presses_; }

private:
    int presses_ = 0;
};
