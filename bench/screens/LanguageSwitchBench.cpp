// A language change from the settings popup of the start scene until the start scene of the new
// language has run its first frame (content loaded, the scene made again), English to Russian and back,
// beside a plain load of the same language's word and crossword content in the same engine (`ratio`).
// The engine runs on a fixed step as fast as it can, so the cover's fade (0.5 s on a real clock)
// counts as the frames it takes, not as its seconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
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
#include "engine/ui/Image.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/WordsDBManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/boot/SceneSwitcherController.h"
#include "screens/popups/LanguageSwitch.h"
#include "screens/popups/SettingsController.h"
#include "screens/scenes/GameScenes.h"
#include "screens/start/StartSceneButtonManager.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

using Languages = TvConstants::Languages;
using Clock = std::chrono::steady_clock;

// One booted game for the process (the service layer starts once a process).
struct Game {
    loom::LogCapture log;
    loom::ScopedDataFolder folder;
    std::unique_ptr<loom::TestDriver> driver;
    bool booted = false;

    Game() {
        loom::Paths::SetAssetsFolder(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets");
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        NextSceneLoader::ResetForTesting();
        driver = std::make_unique<loom::TestDriver>(1.0 / 60.0);
        loom::Presentation::EnsureInstalled();
        Modules::General::GUIDMapper::RuntimeInitialize();
        GameScenes::Register();
        loom::SceneManager::LoadScene("Boot");
        bench_language::Choose(*Toolbox::Instance()->statePersister, Languages::en);
        booted = RunUntil([this] { return StartShown(); }, 100000);
    }

    ~Game() {
        driver->GetEngine().Shutdown();
        Toolbox::ResetForTesting();
    }

    StatePersister* Sp() { return Toolbox::Instance()->statePersister.Get(); }
    bool StartShown() {
        SceneSwitcherController* s = ScreensToolbox::Switcher();
        return loom::SceneManager::ActiveScene().Name() == "StartScene" && s && !s->IsSwitching() && !s->SceneHided() &&
               !s->MainImage()->Owner().ActiveSelf() && loom::SceneObject::FindComponent<StartSceneButtonManager>();
    }
    template <class Pred>
    bool RunUntil(Pred pred, int maxFrames, std::int64_t* frames = nullptr) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            driver->RunFrames(1);
            if (frames) ++*frames;
            std::this_thread::yield();
        }
        return pred();
    }

    // The settings popup opened, the arrows pressed to `language`, the popup closed; the frames until
    // the new start scene shows.
    bool SwitchTo(Languages language, std::int64_t& frames) {
        auto* settings = loom::SceneObject::FindComponent<SettingsController>(true);
        if (!settings) return false;
        loom::Handle<StartSceneButtonManager> before(loom::SceneObject::FindComponent<StartSceneButtonManager>());
        settings->Owner().SetActive(true);
        while (settings->CurrentLanguageIndex() < static_cast<int>(language)) settings->RightButtonPressed();
        while (settings->CurrentLanguageIndex() > static_cast<int>(language)) settings->LeftButtonPressed();
        settings->BackButtonPressed();
        // Ready: the start scene made again in the new language has run its first frame (its opening
        // animation and the loading bar's last fill go on from there).
        const bool made = RunUntil([&] { return !before && loom::SceneObject::FindComponent<StartSceneButtonManager>(); },
                                   100000, &frames);
        if (made) {
            driver->RunFrames(1);
            ++frames;
        }
        return made && Sp()->currentLanguage == language;
    }
    // Until the start scene has uncovered and nothing switches any more.
    bool Settle() { return RunUntil([this] { return StartShown(); }, 100000); }

    // The same content loaded straight into the databases.
    bool Load(Languages language, std::int64_t& frames) {
        Toolbox* toolbox = Toolbox::Instance();
        toolbox->wordsDBManager->ChangeLanguage(language);
        toolbox->crosswordsDbManager->ChangeLanguage(language);
        return RunUntil(
            [&] {
                return !toolbox->wordsDBManager->IsLoading() && !toolbox->crosswordsDbManager->IsLoading() &&
                       toolbox->wordsDBManager->HeldLanguage() == language &&
                       toolbox->crosswordsDbManager->HeldLanguage() == language;
            },
            100000, &frames);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void LanguageSwitchFromSettings(benchmark::State& state) {
    const auto target = static_cast<Languages>(state.range(0));
    const Languages from = target == Languages::en ? Languages::ru : Languages::en;
    Game& game = TheGame();
    if (!game.booted) {
        state.SkipWithError("the game did not reach its start scene");
        return;
    }
    Clock::duration switching{}, loading{};
    std::int64_t switchFrames = 0, loadFrames = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::int64_t unused = 0;
        if (game.Sp()->currentLanguage != from && !(game.SwitchTo(from, unused) && game.Settle())) {
            state.SkipWithError("could not set the first language");
            return;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        if (!game.SwitchTo(target, switchFrames)) {
            state.SkipWithError("the switch did not end in the new language's start scene");
            return;
        }
        switching += Clock::now() - start;
        state.PauseTiming();
        game.Settle();
        // The plain load, from the other language's content.
        game.Load(from, unused);
        const auto loadStart = Clock::now();
        game.Load(target, loadFrames);
        loading += Clock::now() - loadStart;
        ++runs;
        state.ResumeTiming();
    }
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["frames"] = static_cast<double>(switchFrames) / static_cast<double>(runs);
    state.counters["load_ms"] = ms(loading) / static_cast<double>(runs);
    state.counters["load_frames"] = static_cast<double>(loadFrames) / static_cast<double>(runs);
    state.counters["ratio"] = ms(switching) / ms(loading);
    state.SetLabel(TvConstants::LanguageName(from) + " to " + TvConstants::LanguageName(target));
}
BENCHMARK(LanguageSwitchFromSettings)
    ->Arg(static_cast<int>(Languages::ru))
    ->Arg(static_cast<int>(Languages::en))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
