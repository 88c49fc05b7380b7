// The start scene: building all of its objects (four pages, tab bar, top bar, main button; taking the
// last build down is not timed), and one
// headless frame of its Daily page drawn into a 540 x 960 surface (update and draw).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"
#include "screens/start/StartSceneBuilder.h"
#include "screens/start/StartSceneButtonManager.h"

namespace {

struct Setup {
    loom::LogCapture log;
    loom::ScopedDataFolder folder;
    Setup() {
        loom::Paths::SetAssetsFolder(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets");
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
    }
    ~Setup() {
        Toolbox::ResetForTesting();
        ColorManager::instance.Reset();
        loom::Paths::ResetAssetsFolder();
    }
};

StatePersister* State() {
    auto* sp = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
    loom::DontDestroyOnLoad(&sp->Owner());
    sp->SetTutorialFinished(true);
    sp->SetMainButtonActivated(true);
    return sp;
}

void StartSceneBuild(benchmark::State& state) {
    Setup setup;
    loom::TestDriver driver;
    State();
    driver.RunFrames(1);
    for (auto _ : state) {
        StartSceneBuilder::StartScene scene = StartSceneBuilder::Build();
        benchmark::DoNotOptimize(scene.manager);
        state.PauseTiming();
        loom::Destroy(scene.canvas);
        if (loom::SceneObject* camera = loom::SceneObject::Find("Main Camera")) loom::Destroy(camera);
        driver.RunFrames(1);
        state.ResumeTiming();
    }
    driver.GetEngine().Shutdown();
}

void StartSceneDailyFrame(benchmark::State& state) {
    Setup setup;
    loom::TestDriver driver;
    driver.GetEngine().SetPlatform(loom::SdlPlatform::CreateHeadless(540, 960));
    loom::Presentation::EnsureInstalled();
    State();
    driver.RunFrames(1);
    StartSceneButtonManager* manager = StartSceneBuilder::Build().manager;
    driver.RunSeconds(4.0);
    manager->DailyButtonPressed();
    driver.RunSeconds(1.0);
    for (auto _ : state) driver.RunFrames(1);
    driver.GetEngine().Shutdown();
}

}  // namespace

BENCHMARK(StartSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(StartSceneDailyFrame)->Unit(benchmark::kMillisecond);
