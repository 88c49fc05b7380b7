#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/state/Toolbox.h"

class MissionsManager;
class SceneSwitcherController;

// The locator's slots of the screen managers, which only the screens use: a component on the
// Toolbox's own object, so that they live as long as the Toolbox's slots do and, like them, read as
// empty once their object is destroyed. Each manager writes itself into its slot.
class ScreensToolbox : public loom::Component {
public:
    loom::Handle<MissionsManager> missionsManager;
    loom::Handle<SceneSwitcherController> sceneSwitcherController;

    // The one on the Toolbox's object, added on first use (for the managers registering themselves);
    // null once the Toolbox is gone for the run.
    static ScreensToolbox* Instance() { return Toolbox::RegisterComponent<ScreensToolbox>(); }
    // The one on the Toolbox's object when a manager has registered; a read adds nothing.
    static ScreensToolbox* Find() {
        Toolbox* toolbox = Toolbox::Instance();
        return toolbox ? toolbox->GetComponent<ScreensToolbox>() : nullptr;
    }

    // The slots (null when unset, destroyed, or the Toolbox is gone).
    static MissionsManager* Missions() {
        ScreensToolbox* slots = Find();
        return slots ? slots->missionsManager.Get() : nullptr;
    }
    static SceneSwitcherController* Switcher() {
        ScreensToolbox* slots = Find();
        return slots ? slots->sceneSwitcherController.Get() : nullptr;
    }
};
