#pragma once

#include <chrono>

#include "game/content/TvConstants.h"
#include "game/state/StatePersister.h"
#include "engine/runtime/Engine.h"

namespace testsupport {

// The wall-clock instant the game's tests run at: 10:00 UTC on 10 March 2026, a Tuesday morning in
// UTC and some hour of 9 or 10 March in every other zone. Tests that need another moment set their own.
inline std::chrono::system_clock::time_point FixedNow() {
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + std::chrono::hours{10};
}

// The look and the clock a test draws and runs under, so that nothing follows the hour, the date or
// the time zone of the run: the light look (not "auto") and the fixed instant on the wall clock of the
// current engine (the test's own).
inline void FixLookAndClock(StatePersister& sp,
                            TvConstants::ColorSchemeSetting look = TvConstants::ColorSchemeSetting::Light) {
    loom::Engine::Current().SetWallClock(FixedNow);
    sp.SetColorChemeSetting(look);
}

}  // namespace testsupport
