#pragma once

#include <cstdlib>

#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/TestDriver.h"
#include "game/state/Toolbox.h"

// A headless engine drawing into a 540 x 960 software surface, with the game's toolbox cleared
// before it starts and again after the engine is gone.
class HeadlessScreen {
public:
    HeadlessScreen() {
        driver.GetEngine().SetPlatform(loom::SdlPlatform::CreateHeadless(540, 960));
        loom::Presentation::Install(driver.GetEngine());
    }

private:
    struct ToolboxGuard {
        ToolboxGuard() {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            Toolbox::ResetForTesting();
        }
        ~ToolboxGuard() { Toolbox::ResetForTesting(); }
    } guard_;

public:
    loom::TestDriver driver;
};
