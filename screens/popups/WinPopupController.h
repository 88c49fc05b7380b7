#pragma once

#include <cstdint>

#include "engine/runtime/Component.h"

// The win popup (chest and rewards); the play screen sets its state before activating it.
class WinPopupController : public loom::Component {
public:
    enum class State : std::int32_t { Daily = 0, Regular = 1 };

    State winPopupState = State::Regular;
};
