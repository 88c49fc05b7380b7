#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/Random.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneObject.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/LevelsDBManager.h"
#include "game/content/WordText.h"
#include "game/content/WordsDBManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

namespace {

using Languages = TvConstants::Languages;

// The packaged assets of the source tree (or TAVOLIN_ASSETS); false when they are not there.
bool UsePackagedAssets(Languages language) {
    if (!std::getenv("TAVOLIN_ASSETS")) loom::Paths::SetAssetsFolder(std::string(TAVOLIN_SOURCE_DIR) + "/assets");
    return loom::Resources::FindText(WordsDBManager::WordsPath(language)) &&
           loom::Resources::FindText(WordsDBManager::IndexPath(language)) &&
           loom::Resources::FindText("Levels/crosswords-" + TvConstants::LanguageName(language)) &&
           loom::Resources::FindText("Levels/levels");
}

// The three content databases of one language on a fresh headless engine.
struct ContentScene {
    explicit ContentScene(Languages language) {
        Toolbox::ResetForTesting();
        sp = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        sp->currentLanguage = language;
        words = loom::SceneObject::Create("WordsDB")->AddComponent<WordsDBManager>();
        crosswords = loom::SceneObject::Create("CrosswordsDB")->AddComponent<CrosswordsDBManager>();
        levels = loom::SceneObject::Create("LevelsDB")->AddComponent<LevelsDBManager>();
    }
    ~ContentScene() {
        engine.Shutdown();
        Toolbox::ResetForTesting();
    }
    bool Loaded() const { return sp->startWordsLoaded && sp->startCrosswordsLoaded && sp->startLevelsLoaded; }
    // Frames until every database has loaded (false when one cannot).
    bool Load() {
        for (int frame = 0; frame < 1000000 && !Loaded(); ++frame) {
            engine.RunFrame();
            if (frame > 8) std::this_thread::yield();
        }
        return Loaded();
    }

    loom::LogCapture log;  // keeps the singleton lines off the output
    loom::ScopedDataFolder data;
    loom::Engine engine;
    StatePersister* sp = nullptr;
    WordsDBManager* words = nullptr;
    CrosswordsDBManager* crosswords = nullptr;
    LevelsDBManager* levels = nullptr;
};

// Loading one language's packaged content from the files: the word, quote and bonus lists, the
// suitable-words index, the crosswords and the daily templates, frames included, until the three
// loaded flags are up.
void BM_LoadLanguageContent(benchmark::State& state) {
    const auto language = static_cast<Languages>(state.range(0));
    if (!UsePackagedAssets(language)) {
        state.SkipWithError("packaged content not found under assets/");
        return;
    }
    std::size_t entries = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<ContentScene>(language);
        if (!scene->Load()) {
            state.SkipWithError("the packaged content did not load");
            return;
        }
        entries = scene->words->GetUnsortedLibrary().size();
        state.PauseTiming();  // the teardown is not part of the load
        scene.reset();
        state.ResumeTiming();
    }
    state.SetLabel(TvConstants::LanguageName(language) + ", " + std::to_string(entries) + " main words");
}
BENCHMARK(BM_LoadLanguageContent)
    ->Arg(static_cast<int>(Languages::en))
    ->Arg(static_cast<int>(Languages::ru))
    ->Unit(benchmark::kMillisecond);

// Checking 100,000 words, in lower case as the letter circle forms them, against the main list and
// then the bonus list: a third main words, a third bonus words, a third words of neither.
void BM_CheckWords100k(benchmark::State& state) {
    const auto language = static_cast<Languages>(state.range(0));
    if (!UsePackagedAssets(language)) {
        state.SkipWithError("packaged content not found under assets/");
        return;
    }
    ContentScene scene(language);
    if (!scene.Load()) {
        state.SkipWithError("the packaged content did not load");
        return;
    }
    std::vector<std::string> main;
    for (const std::string& word : scene.words->GetUnsortedLibrary()) {
        if (WordText::Length(word) >= 2) main.push_back(WordText::ToLower(word, language));
    }
    std::vector<std::string> bonus;
    const std::string bonusText = loom::Resources::LoadText(WordsDBManager::BonusPath(language)).value_or("");
    for (const std::string& word : WordText::SplitLines(bonusText)) {
        if (!word.empty()) bonus.push_back(WordText::ToLower(word, language));
    }
    if (main.empty() || bonus.empty()) {
        state.SkipWithError("no words to check");
        return;
    }
    loom::Random::Seed(2026);
    std::vector<std::string> words;
    words.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        switch (i % 3) {
            case 0: words.push_back(main[static_cast<std::size_t>(loom::Random::Range(0, static_cast<int>(main.size())))]); break;
            case 1: words.push_back(bonus[static_cast<std::size_t>(loom::Random::Range(0, static_cast<int>(bonus.size())))]); break;
            default: {
                std::u32string letters = WordText::Decode(main[static_cast<std::size_t>(i) % main.size()]);
                letters.push_back(U'q');
                words.push_back(WordText::Encode(letters));
            }
        }
    }
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& word : words) {
            if (scene.words->IsWordInMainDB(word) || scene.words->IsWordInBonusDB(word)) ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
    state.SetLabel(TvConstants::LanguageName(language) + ", " + std::to_string(found) + " of 100000 found");
}
BENCHMARK(BM_CheckWords100k)
    ->Arg(static_cast<int>(Languages::en))
    ->Arg(static_cast<int>(Languages::ru))
    ->Unit(benchmark::kMillisecond);

}  // namespace
