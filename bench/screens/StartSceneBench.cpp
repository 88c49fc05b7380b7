// The start scene: building all of its objects (four pages, tab bar, top bar, main button; taking the
// last build down is not timed), and one
// headless frame of its Daily page drawn into a 540 x 960 surface (update and draw), the Missions
// page's frame and the Kitchen page's while a dish cooks (the picture's mask, the coins and the
// countdown change every frame) beside it, and a re-layout after the window changed its shape.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "game/kitchen/KitchenManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "engine/ui/Screen.h"
#include "game/views/ColorManager.h"
#include "screens/kitchen/KitchenViewController.h"
#include "screens/layout/CanvasLayoutController.h"
#include "screens/main/MainButtonController.h"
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

// An engine drawing into a 540 x 960 surface, with a returning player's state and one frame run.
struct DrawnStart {
    Setup setup;
    loom::TestDriver driver;
    DrawnStart() {
        driver.GetEngine().SetPlatform(loom::SdlPlatform::CreateHeadless(540, 960));
        loom::Presentation::EnsureInstalled();
        State();
        driver.RunFrames(1);
    }
};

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
    DrawnStart start;
    loom::TestDriver& driver = start.driver;
    StartSceneButtonManager* manager = StartSceneBuilder::Build().manager;
    driver.RunSeconds(4.0);
    manager->DailyButtonPressed();
    driver.RunSeconds(1.0);
    for (auto _ : state) driver.RunFrames(1);
    driver.GetEngine().Shutdown();
}



// A page's frames alternating with the Daily page's in one run: the pages swap between the timed
// rounds, each timed over kFrames frames (`ratio` = the page over Daily; `<page>_ms`, `daily_ms`).
void AlternateWithDaily(benchmark::State& state, loom::TestDriver& driver, StartSceneButtonManager* manager,
                        const std::function<void()>& showPage, const std::string& page) {
    constexpr int kFrames = 10;
    double shown = 0, daily = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager->DailyButtonPressed();
        driver.RunSeconds(1.0);
        auto t0 = std::chrono::steady_clock::now();
        driver.RunFrames(kFrames);
        daily += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        showPage();
        driver.RunSeconds(1.0);
        state.ResumeTiming();
        t0 = std::chrono::steady_clock::now();
        driver.RunFrames(kFrames);
        shown += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters[page + "_ms"] = shown * 1000 / static_cast<double>(state.iterations() * kFrames);
    state.counters["daily_ms"] = daily * 1000 / static_cast<double>(state.iterations() * kFrames);
    state.counters["ratio"] = daily > 0 ? shown / daily : 0;
}

void StartSceneMissionsFrame(benchmark::State& state) {
    DrawnStart start;
    loom::TestDriver& driver = start.driver;
    StartSceneButtonManager* manager = StartSceneBuilder::Build().manager;
    driver.RunSeconds(4.0);
    AlternateWithDaily(state, driver, manager, [manager] { manager->MissionsButtonPressed(); }, "missions");
    driver.GetEngine().Shutdown();
}

// The Kitchen page with the first kitchen open and its dish cooking.
void StartSceneKitchenFrame(benchmark::State& state) {
    DrawnStart start;
    loom::TestDriver& driver = start.driver;
    StartSceneBuilder::EnsureManagers();
    driver.RunFrames(1);  // the kitchen database is read
    KitchenManager* km = Toolbox::Instance()->kitchenManager.Get();
    for (std::size_t row = 0; km && row < 3 && row < km->KeywordsList().size(); ++row) {
        KitchenManager::Picture picture = KitchenManager::kNoPicture;
        km->OpenComponentByKeyword(km->KeywordsList()[row], picture);
    }
    StartSceneButtonManager* manager = StartSceneBuilder::Build().manager;
    driver.RunSeconds(4.0);
    manager->KitchenButtonPressed();
    driver.RunSeconds(1.0);
    if (auto* button = loom::SceneObject::FindComponent<MainButtonController>()) button->ButtonPressed();  // Cook
    driver.RunSeconds(1.5);
    auto* page = loom::SceneObject::FindComponent<KitchenViewController>();
    if (!page || !page->IsCooking()) state.SkipWithError("the kitchen is not cooking");
    AlternateWithDaily(state, driver, manager, [manager] { manager->KitchenButtonPressed(); }, "kitchen");
    driver.GetEngine().Shutdown();
}

// A re-layout after the window changes its shape: the safe-area fit of the canvas, the start scene's
// pages and tab highlight put in place (no drawing), alternating between a 9:19.5 phone and a 4:3
// landscape window.
void StartSceneRelayout(benchmark::State& state) {
    DrawnStart start;
    loom::TestDriver& driver = start.driver;
    StartSceneBuilder::StartScene scene = StartSceneBuilder::Build();
    driver.RunSeconds(4.0);
    scene.manager->MissionsButtonPressed();
    driver.RunSeconds(1.0);
    auto* layout = scene.canvas->GetComponent<CanvasLayoutController>();
    bool phone = false;
    for (auto _ : state) {
        phone = !phone;
        loom::Screen::SetSize(phone ? 540 : 1024, phone ? 1170 : 768);
        layout->Fit();
    }
    loom::Screen::SetSize(540, 960);
    driver.GetEngine().Shutdown();
}

}  // namespace

BENCHMARK(StartSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(StartSceneDailyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(StartSceneMissionsFrame)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(StartSceneKitchenFrame)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(StartSceneRelayout)->Unit(benchmark::kMicrosecond);
