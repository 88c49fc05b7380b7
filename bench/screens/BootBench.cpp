// Wall time from a fresh engine loading the boot scene to the first frame of the start scene with
// the packaged content, beside a plain read and parse of the asset files the boot read (`ratio`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <thread>

#include "bench/game/BenchLanguage.h"
#include "core/helpers/GUIDMapper.h"
#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Presentation.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/WordText.h"
#include "game/content/WordsDBManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "platform/host/NativeHost.h"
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
    std::vector<std::filesystem::path> assets;
    using Clock = std::chrono::steady_clock;
    Clock::duration booted{};
    for (auto _ : state) {
        state.PauseTiming();
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        NextSceneLoader::ResetForTesting();
        state.ResumeTiming();
        {
            loom::Files::ReadRecorder reads;
            const auto start = Clock::now();
            loom::TestDriver driver;
            loom::Presentation::EnsureInstalled();
            Modules::General::GUIDMapper::RuntimeInitialize();
            Modules::General::NativeHost::Start();  // the JVM, as the launcher starts it
            loom::SceneManager::LoadScene("Boot");
            bench_language::Choose(*Toolbox::Instance()->statePersister, language);
            while (loom::SceneManager::ActiveScene().Name() != "StartScene" && frames < 100000000) {
                driver.RunFrames(1);
                ++frames;
                std::this_thread::yield();
            }
            driver.RunFrames(1);  // the first frame of the start scene
            ++frames;
            booted += Clock::now() - start;
            state.PauseTiming();
            const auto root = loom::Paths::AssetsFolder();
            for (const auto& path : reads.Paths()) {
                if (std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end()) assets.push_back(path);
            }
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
    // The plain read and parse of the same assets: JSON parsed (the streaming assets' identifier map
    // has no extension), word lists split into lines.
    constexpr int kReads = 3;
    const auto start = Clock::now();
    std::size_t bytes = 0;
    for (int i = 0; i < kReads; ++i) {
        for (const auto& path : assets) {
            std::optional<std::string> text = loom::Files::Read(path);
            if (!text) continue;
            bytes += text->size();
            if (path.extension() == ".json" || text->starts_with('{') || text->starts_with('[')) {
                nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
                benchmark::DoNotOptimize(json);
            } else {
                std::vector<std::string> lines = WordText::SplitLines(*text);
                benchmark::DoNotOptimize(lines);
            }
        }
    }
    const double assetsMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kReads;
    const double bootMs = std::chrono::duration<double, std::milli>(booted).count() / static_cast<double>(state.iterations());
    state.counters["boot_ms"] = bootMs;
    state.counters["assets_ms"] = assetsMs;
    state.counters["asset_files"] = static_cast<double>(assets.size()) / static_cast<double>(state.iterations());
    state.counters["ratio"] = assetsMs > 0 ? bootMs / assetsMs : 0.0;
    state.SetLabel(TvConstants::LanguageName(language) + ", " + std::to_string(mainWords) + " main words loaded, " +
                   std::to_string(bytes / kReads / 1024) + " KiB of assets");
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    loom::Paths::ResetAssetsFolder();
}

}  // namespace

// The service layer starts once per process, so the boot is timed once, from a cold start, in English.
BENCHMARK(BootToStartScene)->Arg(static_cast<int>(TvConstants::Languages::en))->Name("BootToStartScene/en")->Iterations(1)->Unit(benchmark::kMillisecond);
