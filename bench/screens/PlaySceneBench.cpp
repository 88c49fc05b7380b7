// One frame of the whole play scene ("MainScene": grid, letter circle, top bar, game buttons and the
// inactive popups) with level 1 of the packaged English content, drawn into a 540 x 960 surface.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>

#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/play/MainGameManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/scenes/GameScenes.h"

namespace {

void PlaySceneFrame(benchmark::State& state) {
    loom::LogCapture log;
    loom::ScopedDataFolder folder;
    loom::Paths::SetAssetsFolder(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets");
    loom::PreferenceStorage::Shared().Reload();
    Toolbox::ResetForTesting();
    NextSceneLoader::ResetForTesting();
    GameScenes::Register();
    {
        loom::TestDriver driver;
        driver.GetEngine().SetPlatform(loom::SdlPlatform::CreateHeadless(540, 960));
        Modules::General::GUIDMapper::RuntimeInitialize();
        loom::SceneManager::LoadScene("Boot");
        auto runUntil = [&](auto pred) {
            for (int i = 0; i < 3000 && !pred(); ++i) {
                driver.RunFrames(1);
                std::this_thread::yield();
            }
            return pred();
        };
        const bool started = runUntil([] { return loom::SceneManager::ActiveScene().Name() == "StartScene"; }) &&
                             (loom::SceneManager::LoadScene("MainScene"), true) && runUntil([] {
                                 StatePersister* sp = Toolbox::Instance()->statePersister.Get();
                                 return loom::SceneObject::FindComponent<MainGameManager>() && sp->gameplayActive;
                             });
        if (!started) state.SkipWithError("the play scene did not start");
        driver.RunSeconds(3);  // the letters in place, the bar slid in
        for (auto _ : state) driver.RunFrames(1);
        driver.GetEngine().Shutdown();
    }
    Toolbox::ResetForTesting();
    loom::Paths::ResetAssetsFolder();
}

}  // namespace

// One run of a fixed count: the service layer starts once per process.
BENCHMARK(PlaySceneFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
