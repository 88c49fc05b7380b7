#pragma once

#include <cstdint>

#include "engine/runtime/Component.h"

// The main button of the screens and its captions; State names the screen states they show.
class MainButtonController : public loom::Component {
public:
    enum class State : std::int32_t {
        Daily = 1,
        Home = 2,
        Missions = 6,
        Kitchen = 9,
        WinPopup = 13,
        WinPopupDailyPuzzle = 14,
    };
};
