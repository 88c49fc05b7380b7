// The main thread's share of one core while the start scene stands idle in a window: the software
// renderer at 540 x 960 on SDL's offscreen video driver, the engine's own paced loop, 10 s.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/game/BenchLanguage.h"
#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/scenes/GameScenes.h"

namespace {

// Reads the CPU time of the calling thread alone, so work done on other threads is left out. Both
// samples of a difference have to be taken on the same thread.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The steady clock's zero point is arbitrary, so only the difference of two readings means
// anything. It is not moved by changes to the system time.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void IdleStartSceneCpuShare(benchmark::State& state) {
    constexpr double kSeconds = 10;
    // SDL reads this variable when its video subsystem starts, so it has to be set before the
    // platform is made below. The last argument, 1, replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    loom::LogCapture log;
    loom::ScopedDataFolder folder;
    loom::Paths::SetAssetsFolder(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets");
    GameScenes::Register();
    double share = 0, fps = 0;
    for (auto _ : state) {
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        NextSceneLoader::ResetForTesting();
        loom::EngineConfig config;
        config.headless = false;
        loom::Engine engine(config);
        try {
            engine.SetPlatform(std::make_unique<loom::SdlPlatform>(loom::SdlPlatform::Options{}));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        Modules::General::GUIDMapper::RuntimeInitialize();
        loom::SceneManager::LoadScene("Boot");
        bench_language::Choose(*Toolbox::Instance()->statePersister, TvConstants::Languages::en);
        // A thread's CPU time is never negative, so -1 marks that no start sample has been taken
        // yet.
        double cpu0 = -1, wall0 = 0, cpu1 = 0, wall1 = 0;
        std::int64_t frames = 0;
        // The first start scene frame only takes the start sample and is not counted, so `frames`
        // counts the intervals between the samples: 601 such frames give 600. Frames of earlier
        // scenes return at once, which keeps booting out of the share.
        engine.AddFrameHook(loom::FramePhase::EndOfFrame, [&] {
            if (loom::SceneManager::ActiveScene().Name() != "StartScene") return;
            if (cpu0 < 0) {
                cpu0 = ThreadCpuSeconds();
                wall0 = WallSeconds();
                return;
            }
            ++frames;
            cpu1 = ThreadCpuSeconds();
            wall1 = WallSeconds();
            // Quits on the first frame at or past 10 s, so the span can run slightly over. The
            // results therefore divide by the measured span, not by kSeconds.
            if (wall1 - wall0 >= kSeconds) engine.RequestQuit();
        });
        engine.Run(-1, 120);
        // Also catches a run that ended after its first start scene frame: wall1 is then still 0,
        // and the divisions below would have no valid span.
        if (cpu0 < 0 || wall1 <= wall0) {
            state.SkipWithError("the start scene was not reached");
            return;
        }
        // For example, 0.8 s of CPU time over 10 s of wall time gives 0.08, or 8% of one core.
        share = (cpu1 - cpu0) / (wall1 - wall0);
        fps = static_cast<double>(frames) / (wall1 - wall0);
        Toolbox::ResetForTesting();
    }
    state.counters["main_thread_cpu_share"] = share;
    state.counters["frames_a_second"] = fps;
    loom::Paths::ResetAssetsFolder();
}

}  // namespace

// Run on its own (`--benchmark_filter=IdleStartSceneCpuShare`): it opens a window on the offscreen driver.
BENCHMARK(IdleStartSceneCpuShare)->Iterations(1)->Unit(benchmark::kSecond);
