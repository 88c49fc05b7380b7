/*
 * Times three parts of the play logic: sorting a selected word into an outcome, generating a daily
 * level and shuffling circle places. The first two run on a headless scene with the packaged
 * English content. They check the assets first, then build the scene, then run frames until it has
 * loaded, and skip with an error if any step fails. All this happens ahead of the timed loops,
 * which then work on state held by the scene. The shuffle needs no scene and works on a plain
 * vector.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
#include "game/play/DailyLevelGenerator.h"
#include "game/play/MainGameManager.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

namespace {

using Languages = TvConstants::Languages;

// Call this before building a PlayScene, since it may change the assets folder. It only probes
// that the text resources can be found; whether they load is decided later by PlayScene::Load.
bool UsePackagedAssets() {
    // A set TAVOLIN_ASSETS wins: the folder is then left as it is.
    if (!std::getenv("TAVOLIN_ASSETS")) loom::Paths::SetAssetsFolder(std::string(TAVOLIN_SOURCE_DIR) + "/assets");
    return loom::Resources::FindText(WordsDBManager::WordsPath(Languages::en)) &&
           loom::Resources::FindText("Levels/crosswords-en") && loom::Resources::FindText("Levels/levels");
}

// The English content loaded on a headless engine, with a play-screen controller that does not
// start a level by itself.
struct PlayScene {
    // The log capture, data folder and engine are members, so they already exist when this body
    // creates its objects. The language is chosen before the database components are added.
    PlayScene() {
        Toolbox::ResetForTesting();
        sp = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        bench_language::Choose(*sp, Languages::en);
        words = loom::SceneObject::Create("WordsDB")->AddComponent<WordsDBManager>();
        crosswords = loom::SceneObject::Create("CrosswordsDB")->AddComponent<CrosswordsDBManager>();
        levels = loom::SceneObject::Create("LevelsDB")->AddComponent<LevelsDBManager>();
    }
    // The engine is shut down by hand while the data folder and log capture still exist. The
    // members are then destroyed in reverse order of declaration.
    ~PlayScene() {
        engine.Shutdown();
        Toolbox::ResetForTesting();
    }
    // Must return true before mgm is used, as it stays null until the content is in.
    bool Load() {
        // The frame limit turns content that never loads into a failure instead of a hang. Frames
        // 0 to 8 run back to back; later ones yield, so that other threads get processor time.
        for (int frame = 0; frame < 1000000 && !Loaded(); ++frame) {
            engine.RunFrame();
            if (frame > 8) std::this_thread::yield();
        }
        // The loaded flags do not tell which language was loaded, so that is compared separately.
        if (!Loaded() || words->CurrentLanguage() != Languages::en) return false;
        mgm = loom::SceneObject::Create("MainGameManager")->AddComponent<MainGameManager>();
        // Set before the next frame, because that frame runs Start.
        mgm->_startDelay = 1e9f;
        engine.RunFrame();  // Start: the controller finds the databases
        return true;
    }
    bool Loaded() const {
        const GameSession& session = sp->Session();
        return session.startWordsLoaded && session.startCrosswordsLoaded && session.startLevelsLoaded;
    }

    // Keep these three in this order and ahead of the pointers: the log capture is built first and
    // destroyed last, so it covers the engine's whole life.
    loom::LogCapture log;
    loom::ScopedDataFolder data;
    loom::Engine engine;
    StatePersister* sp = nullptr;
    WordsDBManager* words = nullptr;
    CrosswordsDBManager* crosswords = nullptr;
    LevelsDBManager* levels = nullptr;
    MainGameManager* mgm = nullptr;
};

// One selected word checked the way the release does it: found word, level word, new or known
// extra word (with the grid's shown letters and the main and bonus lists), else wrong. The words
// rotate over a level word, a found word, extra words of the lists and words of no list, against
// crossword level 300 with two of its words found.
void BM_CheckSelectedWord(benchmark::State& state) {
    if (!UsePackagedAssets()) {
        state.SkipWithError("packaged content not found under assets/");
        return;
    }
    PlayScene scene;
    if (!scene.Load()) {
        state.SkipWithError("the packaged content did not load");
        return;
    }
    // A reference into the controller, so the words found below are also what CheckExtraWord works
    // against.
    PlayLevelModel& level = scene.mgm->MutableLevel();
    std::optional<std::string> keyword;
    level.crossword = true;
    level.wordsOnLevel = scene.crosswords->GetCrossword(300, 1, level.crossPositions, level.crossCoinsPositions, keyword);
    // Three words are needed: 0 and 1 get found, and 2 stays open.
    if (level.wordsOnLevel.size() < 3) {
        state.SkipWithError("level 300 has too few words");
        return;
    }
    level.FindWord(level.wordsOnLevel[0]);
    level.FindWord(level.wordsOnLevel[1]);
    // The open word should give outcome 2 and the found one outcome 1.
    std::vector<std::string> selections{level.wordsOnLevel[2], level.wordsOnLevel[0]};
    const std::size_t length = WordText::Length(level.wordsOnLevel[2]);
    // Takes words of the same length as the open level word, so they differ from it in letters
    // only. With two selections already in, up to six are added.
    for (const auto& word : scene.words->GetSortedLibrary().at(std::string(WordsDBManager::wordKeys[length]))) {
        if (selections.size() >= 8) break;
        if (!level.IsLevelWord(word)) selections.push_back(word);
    }
    // These two stand for wrong words, which have to fail every check. They bring the rotation to
    // at most ten selections.
    selections.push_back(std::string(length, 'Q'));
    selections.push_back("QZ");
    std::size_t i = 0;
    int extra = 0;
    for (auto _ : state) {
        // With ten selections, iteration 10 is back at the first word.
        const std::string& word = selections[i++ % selections.size()];
        int outcome = 0;
        // The order matters: solved is asked before level word, or a found word could count as
        // newly found. An extra word is checked against the lists only while it is not yet marked
        // as extra. Outcome 0 remains for a word that passes no test.
        if (level.IsSolved(word)) outcome = 1;
        else if (level.IsLevelWord(word)) outcome = 2;
        else if (!level.IsExtra(word) && scene.mgm->CheckExtraWord(word)) outcome = 3;
        else if (level.IsExtra(word)) outcome = 4;
        extra += outcome == 3;
        benchmark::DoNotOptimize(outcome);
    }
    state.SetLabel(std::to_string(level.wordsOnLevel.size()) + " level words, " + std::to_string(selections.size()) +
                   " selections");
}
BENCHMARK(BM_CheckSelectedWord);

// One daily level generated from the English lists for a template of the day band given (0: days
// 0-8, 9: days 9-17, 18: later days), with a full history of used words and letter sets.
void BM_GenerateDailyLevel(benchmark::State& state) {
    if (!UsePackagedAssets()) {
        state.SkipWithError("packaged content not found under assets/");
        return;
    }
    PlayScene scene;
    if (!scene.Load()) {
        state.SkipWithError("the packaged content did not load");
        return;
    }
    // A fixed seed makes the history and the drawn templates repeat from run to run.
    loom::Random::Seed(99);
    const int day = static_cast<int>(state.range(0));
    WordsDBManager* words = scene.words;
    DailyLevelGenerator::Source source;
    // The source keeps pointers into the scene's word database, so the scene must outlive it.
    source.lengthLists = &words->GetSortedLibrary();
    source.allWords = &words->GetUnsortedLibrary();
    source.suitableWords = [words](std::string_view word, int size) { return words->GetSuitableWords(word, size); };
    source.vowels.assign(TvConstants::kGlasnEN.begin(), TvConstants::kGlasnEN.end());
    std::vector<std::string> sump;
    // Ten earlier levels of the same band fill the history.
    for (int i = 0; i < 10; ++i) {
        const LevelData data = scene.levels->GetDailyLevelData(
            DailyLevelGenerator::GetDailyLevelIndex(day, scene.levels->numberOfLevels));
        const std::vector<int> lengths(data.wordsLenths.begin(), data.wordsLenths.end());
        sump.clear();
        auto result = DailyLevelGenerator::Generate(lengths, source, sump);
        // A failed generation adds nothing, so the history may end up shorter than the number of
        // rounds.
        if (!result.success) continue;
        source.usedWords.insert(source.usedWords.end(), result.words.begin(), result.words.end());
        source.usedChars.push_back(result.chars);
    }
    int tries = 0, made = 0, runs = 0;
    std::size_t slots = 0;
    // The loop adds nothing to the history, so a late iteration faces the same used words as the
    // first. Drawing the template is part of the measured time.
    for (auto _ : state) {
        const LevelData data = scene.levels->GetDailyLevelData(
            DailyLevelGenerator::GetDailyLevelIndex(day, scene.levels->numberOfLevels));
        const std::vector<int> lengths(data.wordsLenths.begin(), data.wordsLenths.end());
        sump.clear();
        auto result = DailyLevelGenerator::Generate(lengths, source, sump);
        tries += result.tries;
        made += result.success;
        slots += lengths.size();
        ++runs;
        benchmark::DoNotOptimize(result);
    }
    // The averages are whole-number divisions: 7 tries over 2 runs show as 3. The test of runs
    // avoids dividing by zero.
    state.SetLabel("day " + std::to_string(day) + ": " + std::to_string(made) + "/" + std::to_string(runs) +
                   " made, " + std::to_string(runs ? tries / runs : 0) + " main words tried, " +
                   std::to_string(runs ? slots / static_cast<std::size_t>(runs) : 0) + " slots");
}
BENCHMARK(BM_GenerateDailyLevel)->Arg(0)->Arg(9)->Arg(18)->Unit(benchmark::kMillisecond);

// The shuffle's permutation of N circle places (passes repeat until a place moved).
void BM_ShuffleBones(benchmark::State& state) {
    // Every place gets its own x, for example (4, 1, 0) for index 4, so no two places are equal
    // and a move can be told by value. The vector is not reset between iterations: each shuffle
    // starts from the order the last one left.
    const int n = static_cast<int>(state.range(0));
    std::vector<loom::Vec3> places;
    for (int i = 0; i < n; ++i) places.push_back({static_cast<float>(i), static_cast<float>(i % 3), 0});
    loom::Random::Seed(7);
    for (auto _ : state) {
        MainGameManager::ShuffleBones(places);
        benchmark::DoNotOptimize(places.data());
    }
}
// Two is the smallest count in which a place can move.
BENCHMARK(BM_ShuffleBones)->Arg(2)->Arg(7);

}  // namespace
