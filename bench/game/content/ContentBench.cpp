#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "bench/game/AllocationCounter.h"
#include "bench/game/BenchLanguage.h"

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
#include "game/state/GameSession.h"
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
        bench_language::Choose(*sp, language);
        words = loom::SceneObject::Create("WordsDB")->AddComponent<WordsDBManager>();
        crosswords = loom::SceneObject::Create("CrosswordsDB")->AddComponent<CrosswordsDBManager>();
        levels = loom::SceneObject::Create("LevelsDB")->AddComponent<LevelsDBManager>();
    }
    ~ContentScene() {
        engine.Shutdown();
        Toolbox::ResetForTesting();
    }
    bool Loaded() const {
        const GameSession& session = sp->Session();
        return session.startWordsLoaded && session.startCrosswordsLoaded && session.startLevelsLoaded;
    }
    // Frames until every database has loaded (false when one cannot).
    // Frames until every database has loaded; false when one cannot or another language loaded.
    bool Load(Languages language) {
        for (int frame = 0; frame < 1000000 && !Loaded(); ++frame) {
            engine.RunFrame();
            if (frame > 8) std::this_thread::yield();
        }
        return Loaded() && sp->currentLanguage == language && words->CurrentLanguage() == language;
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
        if (!scene->Load(language)) {
            state.SkipWithError("the packaged content of the language did not load");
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
// then the bonus list: a third main words, a third bonus words, a third words of neither. Each
// iteration also looks the same words up in an std::unordered_set<std::string> of both lists'
// lower-case entries, right after, so `ratio` compares the two in one run; `allocs_per_check`
// counts the heap allocations of the checks.
void BM_CheckWords100k(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto language = static_cast<Languages>(state.range(0));
    if (!UsePackagedAssets(language)) {
        state.SkipWithError("packaged content not found under assets/");
        return;
    }
    ContentScene scene(language);
    if (!scene.Load(language)) {
        state.SkipWithError("the packaged content of the language did not load");
        return;
    }
    std::vector<std::string> main;
    for (const std::string& word : scene.words->GetUnsortedLibrary()) {
        const std::size_t length = WordText::Length(word);
        if (length >= 2 && length < WordsDBManager::wordKeys.size()) main.push_back(WordText::ToLower(word, language));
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
    std::unordered_set<std::string> baseline(main.begin(), main.end());
    baseline.insert(bonus.begin(), bonus.end());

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
    std::size_t inSet = 0;
    std::uint64_t allocations = 0;
    Clock::duration checked{}, looked{};
    for (auto _ : state) {
        found = 0;
        inSet = 0;
        const std::uint64_t before = AllocationCount();
        const auto start = Clock::now();
        for (const std::string& word : words) {
            if (scene.words->IsWordInMainDB(word) || scene.words->IsWordInBonusDB(word)) ++found;
        }
        const auto middle = Clock::now();
        allocations += AllocationCount() - before;
        for (const std::string& word : words) {
            if (baseline.contains(word)) ++inSet;
        }
        const auto end = Clock::now();
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(inSet);
        checked += middle - start;
        looked += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    if (found != inSet) {
        state.SkipWithError("the word lists and the set disagree");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
    state.counters["set_ms"] = std::chrono::duration<double, std::milli>(looked).count() / runs;
    state.counters["ratio"] = looked.count() > 0 ? static_cast<double>(checked.count()) / looked.count() : 0.0;
    state.counters["allocs_per_check"] = static_cast<double>(allocations) / (runs * static_cast<double>(words.size()));
    state.SetLabel(TvConstants::LanguageName(language) + ", " + std::to_string(scene.words->GetUnsortedLibrary().size()) +
                   " main and " + std::to_string(bonus.size()) + " bonus words loaded, " + std::to_string(found) +
                   " of 100000 found");
}
BENCHMARK(BM_CheckWords100k)->DenseRange(0, TvConstants::kLanguagesCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
