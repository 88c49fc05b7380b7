#pragma once

#include <filesystem>
#include <thread>

#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/runtime/TestDriver.h"
#include "game/content/TvConstants.h"
#include "game/state/Toolbox.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/scenes/GameScenes.h"

// The packaged game made ready to start from its boot scene, for the tests and benches that run it
// whole: the repository's assets, the preference store read again from the caller's data folder, no
// toolbox or scene loader left by an earlier run, the scenes registered.
namespace gameboot {

enum class Look { Stored, Light };

// With Look::Light the stored colour setting is light, as pictures are checked in it ("auto" would
// follow the hour of the run).
inline void Prepare(Look look = Look::Light) {
    loom::Paths::SetAssetsFolder(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets");
    loom::PreferenceStorage::Shared().Reload();
    if (look == Look::Light)
        loom::SecurePreferences::SetInt("TvColorSchemeSetting", static_cast<int>(TvConstants::ColorSchemeSetting::Light));
    Toolbox::ResetForTesting();
    NextSceneLoader::ResetForTesting();
    GameScenes::Register();
}

// Frames until pred() holds or maxFrames have run; the content loads on threads of its own, which
// each frame gives a chance to run.
template <class Pred>
bool RunUntil(loom::TestDriver& driver, Pred pred, int maxFrames) {
    for (int i = 0; i < maxFrames && !pred(); ++i) {
        driver.RunFrames(1);
        std::this_thread::yield();
    }
    return pred();
}

}  // namespace gameboot
