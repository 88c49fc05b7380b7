// One frame of the whole play scene ("MainScene": grid, letter circle, top bar, game buttons and the
// inactive popups) with level 1 of the packaged English content: drawn by the software renderer into
// a 540 x 960 or a 1080 x 1920 surface (the path of the test pictures and of runs without a GPU), or
// by the renderer a window gets (SDL's offscreen video driver, accelerated where it can be) at
// 1080 x 1920, read back every frame so that the drawing is inside the timing.
#include <benchmark/benchmark.h>
#include "tests/screens/GameBootSetup.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <time.h>

#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/play/MainGameManager.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/scenes/GameScenes.h"

namespace {

enum class Path { Software, Window };

}  // namespace

bool StartPlayScene(loom::TestDriver& driver) {
    auto runUntil = [&](auto pred) { return gameboot::RunUntil(driver, pred, 3000); };
    return runUntil([] { return loom::SceneManager::ActiveScene().Name() == "StartScene"; }) &&
           (loom::SceneManager::LoadScene("MainScene"), true) && runUntil([] {
               StatePersister* sp = Toolbox::Instance()->statePersister.Get();
               return loom::SceneObject::FindComponent<MainGameManager>() && sp->Session().gameplayActive;
           });
}

namespace {

void PlaySceneFrame(benchmark::State& state) {
    const auto path = static_cast<Path>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    if (path == Path::Window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    loom::LogCapture log;
    loom::ScopedDataFolder folder;
    gameboot::Prepare(gameboot::Look::Stored);
    {
        loom::TestDriver driver;
        loom::SdlPlatform* platform = nullptr;
        try {
            loom::SdlPlatform::Options options;
            options.width = width;
            options.height = height;
            options.headless = path == Path::Software;
            auto made = std::make_unique<loom::SdlPlatform>(options);
            platform = made.get();
            driver.GetEngine().SetPlatform(std::move(made));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        Modules::General::GUIDMapper::RuntimeInitialize();
        loom::SceneManager::LoadScene("Boot");
        const bool started = StartPlayScene(driver);
        if (!started) state.SkipWithError("the play scene did not start");
        driver.RunSeconds(3);  // the letters in place, the bar slid in
        const std::int64_t keptBefore = loom::Presentation::Install(driver.GetEngine()).Renderer().FramesKept();
        timespec cpu0{}, cpu1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
        for (auto _ : state) {
            driver.RunFrames(1);
            if (path == Path::Window) benchmark::DoNotOptimize(platform->Device().Frame());
        }
        // Every thread's time: the CPU-based GL rasterises on threads of its own.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
        const double processMs = (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
        state.counters["process_cpu_ms"] = processMs / static_cast<double>(state.iterations());
        // A window skips frames that would draw what it shows: every timed frame must have been drawn.
        const std::int64_t kept = loom::Presentation::Install(driver.GetEngine()).Renderer().FramesKept() - keptBefore;
        if (kept > 0) state.SkipWithError("the window kept frames instead of drawing them");
        state.counters["draw_calls"] = platform->Device().DrawCalls();
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(platform->Device().Raw(), &info);
        state.SetLabel(std::string(info.name ? info.name : "?") + " renderer, " + std::to_string(platform->Device().Width()) +
                       " x " + std::to_string(platform->Device().Height()));
        driver.GetEngine().Shutdown();
    }
    Toolbox::ResetForTesting();
    loom::Paths::ResetAssetsFolder();
}

// What a window's frame costs before anything is drawn on it: the clear and the whole read-back, on the
// same device and size as the play scene's window run (the floor under `PlaySceneFrame/1/...`).
void WindowClearAndReadBack(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<loom::RenderDevice> device;
    try {
        device = loom::RenderDevice::CreateWindowed("bench", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    int shade = 0;
    for (auto _ : state) {
        device->Clear(loom::Color::FromRgba8(40, 40 + (++shade & 63), 60, 255));
        device->Present();
        benchmark::DoNotOptimize(device->Frame());
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    const double processMs = (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
    state.counters["process_cpu_ms"] = processMs / static_cast<double>(state.iterations());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(device->Raw(), &info);
    state.SetLabel(std::string(info.name ? info.name : "?") + " renderer, " + std::to_string(device->Width()) + " x " +
                   std::to_string(device->Height()));
}

}  // namespace

// One run of a fixed count, each on its own (`--benchmark_filter=PlaySceneFrame/0/540/960$` ...): the
// service layer starts once per process.
BENCHMARK(PlaySceneFrame)
    ->Args({static_cast<int>(Path::Software), 540, 960})
    ->Args({static_cast<int>(Path::Software), 1080, 1920})
    ->Args({static_cast<int>(Path::Window), 1080, 1920})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WindowClearAndReadBack)->Args({1080, 1920})->Iterations(300)->Unit(benchmark::kMillisecond);
