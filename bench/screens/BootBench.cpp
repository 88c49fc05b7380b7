// Wall time from a fresh engine loading the boot scene to the first frame of the start scene with
// the packaged content, for English and Russian.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>

#include "bench/game/BenchLanguage.h"
#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Presentation.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/WordsDBManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/scenes/GameScenes.h"

namespace {

void BootToStartScene(benchmark::State& state) {
    const auto language = static_cast<TvConstants::Languages>(state.range(0));
    loom::LogCapture log;
    loom::ScopedDataFolder folder;
    loom::Paths::SetAssetsFolder(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets");
    GameScenes::Register();
    std::int64_t frames = 0;
    int chosen = -1;  // the language the boot loaded, -1 for none or a mix
    std::size_t mainWords = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        NextSceneLoader::ResetForTesting();
        state.ResumeTiming();
        {
            loom::TestDriver driver;
            loom::Presentation::EnsureInstalled();
            Modules::General::GUIDMapper::RuntimeInitialize();
            loom::SceneManager::LoadScene("Boot");
            bench_language::Choose(*Toolbox::Instance()->statePersister, language);
            while (loom::SceneManager::ActiveScene().Name() != "StartScene" && frames < 100000000) {
                driver.RunFrames(1);
                ++frames;
                std::this_thread::yield();
            }
            state.PauseTiming();
            if (StatePersister* sp = Toolbox::Instance()->statePersister.Get()) chosen = static_cast<int>(sp->currentLanguage);
            if (WordsDBManager* words = Toolbox::Instance()->wordsDBManager.Get()) {
                mainWords = words->GetUnsortedLibrary().size();
                if (words->CurrentLanguage() != language) chosen = -1;
            }
            driver.GetEngine().Shutdown();
            Toolbox::ResetForTesting();
        }
        state.ResumeTiming();
    }
    if (chosen != static_cast<int>(language)) {
        state.SkipWithError("the boot chose another language");
        return;
    }
    state.SetLabel(TvConstants::LanguageName(language) + ", " + std::to_string(mainWords) + " main words loaded");
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    loom::Paths::ResetAssetsFolder();
}

}  // namespace

// The service layer starts once per process, so the boot is timed once, from a cold start, in English.
BENCHMARK(BootToStartScene)->Arg(static_cast<int>(TvConstants::Languages::en))->Name("BootToStartScene/en")->Iterations(1)->Unit(benchmark::kMillisecond);
