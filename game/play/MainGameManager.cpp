/*
 * Runs the play screen from level start to win: it loads or makes a crossword or daily level, sets
 * its letters out in a circle, turns a drag across them into a word and applies the result. The
 * session's gameState is the gate for input: WaitingTurn becomes SelectingBones on a touch and
 * CheckingTouchResult on release, then WaitingTurn again or Won. The level model holds words,
 * letters and coins, while the selection cache and the goo lines live for one drag. Waiting steps
 * are routines, so they check handles again for objects that may have gone in the meantime.
 */
#include "game/play/MainGameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/os/Log.h"
#include "engine/os/Random.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Screen.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/LevelsDBManager.h"
#include "game/content/WordText.h"
#include "game/content/WordsDBManager.h"
#include "game/play/PlayFeedback.h"
#include "game/services/AnalyticsHubEvents.h"
#include "game/services/ApplovinAdsManager.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/BoneController.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/ExcellentPopupController.h"
#include "game/views/GooLineController.h"
#include "game/views/TutorialLightController.h"
#include "game/views/TutorialMessagePopupController.h"
#include "game/views/WordsViewController.h"
#include "game/kitchen/KitchenManager.h"
#include "game/play/PlayScreen.h"
#include "engine/runtime/Clock.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

PlayFeedback& Feedback() { return PlayFeedback::Current(); }

float Distance(loom::Vec3 a, loom::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}


// The message shown when no daily level can be made (its term, else this text).
constexpr std::string_view kDailyFailedTerm = "UI/DailyLevelFailed";
constexpr std::string_view kDailyFailedText = "Today's puzzle could not be made, here is a fixed one";

}  // namespace

// ---- Life -----------------------------------------------------------------------------------------

void MainGameManager::ResolveServices() {
    // Without a Toolbox the handles stay as they were. StartLevel calls this again when there is
    // still no state object, and the other services are tested for presence where they are used.
    if (Toolbox* toolbox = Toolbox::Instance()) {
        _sp = toolbox->statePersister;
        _km = toolbox->kitchenManager;
        _wordsDbManager = toolbox->wordsDBManager;
        _crosswordsDbManager = toolbox->crosswordsDbManager;
        _levelsDbManager = toolbox->levelsDBManager;
    }
    _mainCamera = loom::Camera::Main();
}

// Drops whatever an earlier run left in the lists before the level starts, which happens only
// after _startDelay.
void MainGameManager::Start() {
    ResolveServices();
    _sump.clear();
    _bonesOnGamefield.clear();
    _selectionBCCache.clear();
    _gooLines.clear();
    _level.Clear();
    BindButtons();
    StartRoutine(StartRoutineBody());
}

loom::Routine MainGameManager::StartRoutineBody() {
    co_await loom::WaitSeconds{_startDelay};
    StartLevel();
    CheckIfNeedToAnimateFullExtraButton();
}

void MainGameManager::OnEnable() {
    PlayScreen::OnExtraCoinsCollected += Modules::General::Delegate<void()>(
        this, &MainGameManager::CheckIfNeedToAnimateFullExtraButton);
    Zv::ApplovinAdsManager::OnAdVideoStarted.Add({this, &MainGameManager::OnAdVideoStarted});
    Zv::ApplovinAdsManager::OnAdVideoFinished.Add({this, &MainGameManager::OnAdVideoFinished});
}

// Removes the same delegates that OnEnable added, so that a disabled manager is not called and
// enabling it again does not subscribe it twice.
void MainGameManager::OnDisable() {
    PlayScreen::OnExtraCoinsCollected -= Modules::General::Delegate<void()>(
        this, &MainGameManager::CheckIfNeedToAnimateFullExtraButton);
    Zv::ApplovinAdsManager::OnAdVideoStarted.Remove({this, &MainGameManager::OnAdVideoStarted});
    Zv::ApplovinAdsManager::OnAdVideoFinished.Remove({this, &MainGameManager::OnAdVideoFinished});
}

void MainGameManager::OnAdVideoStarted() {
    loom::Log::Debug("MGM: Fullscreen ad started");
    Feedback().StopMusic();
}

void MainGameManager::OnAdVideoFinished() {
    loom::Log::Debug("MGM: Fullscreen ad closed");
    Feedback().PlayMainGameMusic();
}

// With no state object this reads StartScene, which neither Update nor ProcessBoneSelection acts
// on, so no selection can begin.
MainGameManager::GameState MainGameManager::State() const {
    return _sp ? _sp->Session().gameState : GameState::StartScene;
}

void MainGameManager::SetState(GameState state) {
    if (_sp) _sp->Session().gameState = state;
}

// Puts the result on the z = 0 plane where the letters lie. Without a camera the screen
// coordinates come back unconverted.
loom::Vec3 MainGameManager::ScreenToWorld(loom::Vec2 screen) const {
    if (const loom::Camera* camera = _mainCamera.Get()) {
        // Pointer positions count from the top left, the camera's screen points from the bottom left.
        const loom::Vec2 fromBottom = loom::Screen::FromTopLeft(screen);
        loom::Vec3 world = camera->ScreenToWorldPoint({fromBottom.x, fromBottom.y, 0});
        world.z = 0;
        return world;
    }
    return {screen.x, screen.y, 0};
}

// Clears _placement once it has run, so the handle is set only while the change of state is
// pending. ClearBones uses it to cancel the change; otherwise an old layout could open the turn
// while new letters are still moving.
loom::Routine MainGameManager::SetStateAfter(float seconds, GameState state) {
    co_await loom::WaitSeconds{seconds};
    SetState(state);
    _placement = {};
}

loom::Routine MainGameManager::CallAfter(float seconds, std::function<void()> call) {
    co_await loom::WaitSeconds{seconds};
    if (call) call();
}

// ---- Level start ----------------------------------------------------------------------------------

double MainGameManager::UnixTimeStamp(std::chrono::system_clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

double MainGameManager::TimeIntervalSince1970() { return UnixTimeStamp(loom::WallClock::Now()); }

// Zero degrees points right and angles grow counterclockwise: radius 2 at 90 degrees gives (0, 2),
// the top of the circle.
loom::Vec2 MainGameManager::PointOnCircle(float radius, float angleDegree) {
    const float a = angleDegree * kPi / 180.0f;
    return {radius * std::cos(a), radius * std::sin(a)};
}

void MainGameManager::LogWordsToConsole() const {
    std::string line = "MGM: Words - ";
    for (const auto& word : _level.wordsOnLevel) line += word + " ";
    loom::Log::Debug(line);
}

void MainGameManager::CalcChars(const std::vector<std::string>& words) {
    _level.charsOnGamefield = PlayLevelModel::CalcChars(words);
}

// Resets the per-level streak and error counters, then starts the kind of level the session asks
// for. The daily level is a routine that spans frames, while the crossword is set up within this
// call.
void MainGameManager::StartLevel() {
    if (!_sp) ResolveServices();
    if (!_sp) {
        loom::Log::Error("MGM: no state object, the level cannot start");
        return;
    }
    _wordsSolvedAtRow = 0;
    _extraWordsWrongTryes = 0;
    _wrongWordLengthTryes = 0;
    _levelGenerationStartTime = TimeIntervalSince1970();
    if (_buttonsManager) _buttonsManager->UpdateLevelNumberText();
    if (_sp->Session().playingDailyLevel) {
        Feedback().LogDailyLevelStart(_sp->CurrentDailyPuzzleDayNumber());
        StartRoutine(StartDailyLevel());
    } else {
        Feedback().LogLevelStart(_sp->CurrentLevel());
        loom::Log::Debug("[MGM] Starting regular crossword level");
        StartCrosswordLevel();
    }
}

// Sets a level up in a fixed order: choose the index, read the words, restore progress, build the
// view, place the letters. The view comes after the restore because it is handed the coin cells
// that are left and the words already solved.
void MainGameManager::StartCrosswordLevel() {
    StatePersister& sp = *_sp;
    const auto language = sp.currentLanguage;
    _level.Clear();
    _level.crossword = true;
    if (_wordsViewController) _wordsViewController->ClearAll();
    ClearBones();

    int sublevel = 0;
    // A negative index means nothing is saved for this language. A saved pair is reused, so coming
    // back to an unfinished level shows the same sublevel.
    int index = sp.LoadLevelDataCrosswords(language, sublevel);
    if (index < 0) {
        loom::Log::Debug("MGM: Level not saved");
        const int n = _crosswordsDbManager && _crosswordsDbManager->MainDB().is_array()
                          ? static_cast<int>(_crosswordsDbManager->MainDB().size())
                          : 0;
        const int level = sp.CurrentLevel();
        // Past the end of the database, counting goes on from index 1, not 0. With 101 entries,
        // level 100 plays index 100, level 101 plays index 1 and level 102 plays index 2.
        index = level <= n - 1 ? level : level - (n - 1);
        const int count = _crosswordsDbManager ? _crosswordsDbManager->GetSublevelsQuantity(index) : 0;
        // Sublevels count from 1 and the upper bound is excluded, so count + 1 makes the last one
        // reachable. With none listed, sublevel 1 is used.
        sublevel = count >= 1 ? loom::Random::Range(1, count + 1) : 1;
        loom::Log::Debug("MGM: New level index in DB: " + std::to_string(index));
        loom::Log::Debug("MGM: New sublevel index in DB: " + std::to_string(sublevel));
        sp.SaveLevelDataCrosswords(index, sublevel, language);
    } else {
        loom::Log::Debug("MGM: Saved level index in DB: " + std::to_string(index) +
                         " sublevel: " + std::to_string(sublevel));
    }

    // A saved or counted level past a series that became shorter plays a real level.
    if (_crosswordsDbManager) {
        if (const int playable = _crosswordsDbManager->PlayableIndex(index); playable != index) {
            // The old sublevel number belonged to another index, so a new one is drawn, and the
            // corrected pair is saved for the next start.
            index = playable;
            const int count = _crosswordsDbManager->GetSublevelsQuantity(index);
            sublevel = count >= 1 ? loom::Random::Range(1, count + 1) : 1;
            sp.SaveLevelDataCrosswords(index, sublevel, language);
        }
    }
    std::optional<std::string> keyword;
    if (_crosswordsDbManager)
        _level.wordsOnLevel = _crosswordsDbManager->GetCrossword(index, sublevel, _level.crossPositions,
                                                                 _level.crossCoinsPositions, keyword);
    if (_level.wordsOnLevel.empty()) loom::Log::Error("MGM: No crossword for level index " + std::to_string(index));
    _level.keyword = keyword.value_or("");

    _level.solvedWords = sp.LoadSolvedWords();
    _level.extraWords = sp.LoadExtraWords();
    // The keyword is upper-cased by the rules of the level's language, because the words on the
    // level are in that form and the comparison is between letters.
    _level.AddKeywordCoins(WordText::ToUpper(_level.keyword, language));
    _level.RestoreSolvedCells();
    // A hint that opened a coin cell paid that coin out already: the cell has none left.
    if (saveAndLoadHints)
        if (const auto hinted = sp.RestoreHintsCrossword())
            for (int cell : *hinted)
                if (auto it = std::find(_level.crossCoinsPositions.begin(), _level.crossCoinsPositions.end(), cell);
                    it != _level.crossCoinsPositions.end())
                    _level.crossCoinsPositions.erase(it);

    if (_wordsViewController) {
        _wordsViewController->InitWithCrossword(_level.wordsOnLevel, _level.crossPositions, _level.crossCoinsPositions);
        for (const auto& word : _level.solvedWords) _wordsViewController->OpenWord(_level.WordIndex(word));
    }

    CalcChars(_level.wordsOnLevel);
    Shuffle(_level.charsOnGamefield);
    PlaceBones(false);
    LogWordsToConsole();

    const float letters = static_cast<float>(_level.charsOnGamefield.size());
    // The same delay as the one PlaceBones uses before it opens the turn: six letters give 6 * 0.2
    // + 1 = 2.2 seconds, so the tutorial check does not come while the letters are still flying
    // out.
    StartRoutine(CallAfter(letters * 0.2f + 1.0f, [this] { CheckTutorialState(true); }));
    sp.Session().gameplayActive = true;
    onLevelStarted.Raise();
}

// Tries four sources in turn: the saved level, the template's fixed words, the generator, and a
// fallback level. The coin map is restored for a saved level and rolled for the other three.
loom::Routine MainGameManager::StartDailyLevel() {
    StatePersister& sp = *_sp;
    const auto language = sp.currentLanguage;
    _level.Clear();
    if (_wordsViewController) _wordsViewController->ClearAll();
    ClearBones();
    co_await loom::NextFrame{};

    bool haveCoinMap = false;
    float coinFactor = 0;
    std::vector<std::string> words;
    std::vector<char32_t> chars;
    if (_saveAndLoadLevels && sp.IfDailyLevelSaved(language) && sp.LoadDailyLevelData(language, words, chars)) {
        _level.wordsOnLevel = words;
        _level.charsOnGamefield = chars;
        // Coins are stored per word index, so the words must be in place first. Words without
        // stored coins get no entry in the map.
        for (std::size_t i = 0; i < words.size(); ++i)
            if (auto coins = sp.RestoreBonusCoinsDailyLevel(static_cast<int>(i), true))
                _level.bonusCoinsWords[static_cast<int>(i)] = *coins;
        // Stops the roll further down, so a reloaded level keeps the coins it was first given.
        haveCoinMap = true;
        _level.solvedWords = sp.LoadSolvedWords();
        _level.extraWords = sp.LoadExtraWords();
        loom::Log::Debug("MGM: Words daily Level loaded from save");
    } else {
        LevelData levelData;
        if (_levelsDbManager) levelData = _levelsDbManager->GetDailyLevelData(GetDailyLevelIndex());
        coinFactor = levelData.bonusCoinsFactor;
        const std::string languageName = TvConstants::LanguageName(language);
        const std::vector<std::string>* fixed = nullptr;
        if (levelData.fixedlevel) {
            auto it = levelData.fixedlevel->find(languageName);
            // An empty list for the language counts as no fixed level and leaves the work to the
            // generator. The check also guarantees that the longest-word search below has a first
            // element.
            if (it != levelData.fixedlevel->end() && !it->second.empty()) fixed = &it->second;
        }
        bool made = false;
        if (fixed) {
            // The letters of the longest word become the circle, so a template's fixed words must
            // all be spelled from it. On equal length the earlier word is kept.
            std::size_t longest = 0;
            for (std::size_t i = 1; i < fixed->size(); ++i)
                if (WordText::Length((*fixed)[i]) > WordText::Length((*fixed)[longest])) longest = i;
            const std::u32string letters = WordText::Decode((*fixed)[longest]);
            _level.wordsOnLevel = *fixed;
            _level.charsOnGamefield.assign(letters.begin(), letters.end());
            Shuffle(_level.charsOnGamefield);
            if (_saveAndLoadLevels) sp.SaveDailyLevelData(_level.wordsOnLevel, _level.charsOnGamefield, language);
            loom::Log::Debug("MGM: Level made from fixed");
            made = true;
        } else if (GenerateWordsForDaylyLevel(levelData)) {
            loom::Log::Debug("MGM: Level generated as new");
            // Only generated levels enter the history of used words and letters; fixed and
            // fallback levels do not.
            if (_dontUseUsedWordsAndChars)
                sp.AddUsedWordsAndCharsForLevel(_level.wordsOnLevel, _level.charsOnGamefield);
            made = true;
        }
        if (!made) {
            // Nothing could be generated: say so and give the player a fixed level instead of an
            // empty screen. The words come from a template's fixed level of the language when one
            // exists, else from the first crossword; the circle spells all of them.
            ShowMessage(kDailyFailedTerm);
            std::vector<std::string> fallback;
            // Stops at the first template with a non-empty list for this language; an empty list
            // lets the search go on.
            for (int i = 0; _levelsDbManager && i < _levelsDbManager->numberOfLevels && fallback.empty(); ++i) {
                LevelData other = _levelsDbManager->GetDailyLevelData(i);
                if (!other.fixedlevel) continue;
                if (auto it = other.fixedlevel->find(languageName); it != other.fixedlevel->end()) fallback = it->second;
            }
            if (fallback.empty() && _crosswordsDbManager) {
                std::vector<std::vector<int>> positions;
                std::vector<int> coins;
                std::optional<std::string> keyword;
                // Only the words are used here. The positions, coins and keyword are thrown away,
                // because the daily view lists words by slot and has its own coins.
                fallback = _crosswordsDbManager->GetCrossword(1, 1, positions, coins, keyword);
            }
            // With no words from any source the routine ends before letters are placed, and
            // onLevelStarted is not raised.
            if (fallback.empty()) {
                loom::Log::Error("MGM: No daily level could be made and no fixed level is available");
                co_return;
            }
            _level.wordsOnLevel = fallback;
            _level.charsOnGamefield = PlayLevelModel::CalcChars(fallback);
            Shuffle(_level.charsOnGamefield);
            if (_saveAndLoadLevels) sp.SaveDailyLevelData(_level.wordsOnLevel, _level.charsOnGamefield, language);
            loom::Log::Debug("MGM: Level made from fixed");
        }
    }

    if (!haveCoinMap) {
        for (std::size_t i = 0; i < _level.wordsOnLevel.size(); ++i) {
            const std::string& word = _level.wordsOnLevel[i];
            if (_level.IsSolved(word)) continue;
            const int letters = static_cast<int>(WordText::Length(word));
            for (int j = 0; j < letters; ++j) {
                // A letter gets a coin when its draw falls below the factor, so a higher factor
                // gives more coins. Each hit is saved at once under its word and letter index, in
                // the form the restore above reads.
                if (loom::Random::Value() >= coinFactor) continue;
                _level.bonusCoinsWords[static_cast<int>(i)].push_back(j);
                if (_saveAndLoadLevels) sp.SaveBonusCoinsDailyLevel(static_cast<int>(i), j);
            }
        }
    }

    if (_wordsViewController) {
        _wordsViewController->InitWithWords(_level.wordsOnLevel, _level.bonusCoinsWords, false);
        for (const auto& word : _level.solvedWords) _wordsViewController->OpenWord(_level.WordIndex(word));
    }
    PlaceBones(false);
    co_await loom::NextFrame{};

    sp.Session().gameplayActive = true;
    onLevelStarted.Raise();
    char seconds[32];
    // Measured from StartLevel, so the figure includes the two frame waits as well as the
    // generation itself.
    std::snprintf(seconds, sizeof seconds, "%.3f", TimeIntervalSince1970() - _levelGenerationStartTime);
    loom::Log::Debug(std::string("MGM: Time to generate level = ") + seconds);
}

// Creates one letter object per character as a child of the container. Without rotation the
// letters fly out of the centre one after another; with rotation they appear in place and the
// container spins. Both ways end by setting WaitingTurn. An empty level places nothing and leaves
// the state alone.
void MainGameManager::PlaceBones(bool withRotation) {
    const int count = static_cast<int>(_level.charsOnGamefield.size());
    loom::SceneObject* container = _bonesContainer.Get();
    if (!container) container = &Owner();
    const float scale = count == 6 ? TvConstants::kScale6Bones : count == 7 ? TvConstants::kScale7Bones : 1.0f;
    container->GetTransform().SetLocalScale({scale, scale, 1});
    if (count < 1) return;
    const float radius = count == 3 ? 2.0f : count == 4 ? 2.5f : count == 5 ? 2.7f : 3.3f;
    const float n = static_cast<float>(count);

    for (int i = 0; i < count; ++i) {
        loom::SceneObject* object = loom::SceneObject::Create("Bone_" + std::to_string(i), container);
        auto* bone = object->AddComponent<BoneController>();
        const char32_t letter = _level.charsOnGamefield[static_cast<std::size_t>(i)];
        bone->SetCharacter(letter);
        bone->mainGameManager = this;
        bone->isGlasn = TvConstants::IsVowel(letter, _sp ? _sp->currentLanguage : TvConstants::Languages::en);
        bone->UpdateColor();
        // The first letter sits at the top and the rest follow counterclockwise. With four letters
        // the angles are 90, 180, 270 and 360: top, left, bottom, right.
        const loom::Vec2 place2 = PointOnCircle(radius, 360.0f / n * static_cast<float>(i) + 90.0f);
        const loom::Vec3 place{place2.x, place2.y, 0};
        loom::Transform& transform = object->GetTransform();
        if (!withRotation) {
            transform.SetLocalPosition({0, 0, 0});
            bone->RotateBG(360.0f / n * static_cast<float>(i));
            bone->PlayOneShot(static_cast<float>(i) * 0.2f);
            // The letters wait at the centre in shrinking sizes. With five of them the scales are
            // 1, 0.8, 0.6, 0.4 and 0.2, while the central object steps down through 0.8, 0.6, 0.4
            // and 0.2 to 0 as they leave.
            const float startScale = 1.0f - static_cast<float>(i) / n;
            transform.SetLocalScale({startScale, startScale, 1});
            const float delay = static_cast<float>(i + 1) * 0.2f;
            // ClearBones may destroy the letter before its delayed tween starts, so the tweens
            // watch a handle and do not rely on the raw pointer staying alive.
            loom::Handle<loom::SceneObject> handle(object);
            loom::Tw::LocalMove(&transform, place, 1.0f)
                .SetDelay(delay)
                .SetEase(loom::Ease::OutElastic, 0.8f, 0.6f)
                .SetTarget(&transform, [handle] { return static_cast<bool>(handle); })
                .OnStart([handle] {
                    if (loom::SceneObject* o = handle.Get())
                        loom::Tw::Scale(&o->GetTransform(), 1.0f, 1.0f)
                            .SetEase(loom::Ease::OutElastic, 0.8f, 0.6f)
                            .SetTarget(&o->GetTransform(), [handle] { return static_cast<bool>(handle); });
                });
            if (loom::SceneObject* centre = _centralBone.Get()) {
                loom::Handle<loom::SceneObject> centreHandle(centre);
                loom::Tw::Scale(&centre->GetTransform(), 1.0f - static_cast<float>(i + 1) / n, 0.2f)
                    .SetDelay(delay)
                    .SetTarget(&centre->GetTransform(), [centreHandle] { return static_cast<bool>(centreHandle); });
            }
        } else {
            transform.SetLocalPosition(place);
            bone->FadeInWithTime(_bonesRotationTime);
            // Marks the letter as in flight until the spin completes; the completion callback
            // below clears the mark before it opens the turn.
            bone->isFlying = true;
        }
        _bonesOnGamefield.emplace_back(bone);
    }

    if (!withRotation) {
        // The last letter leaves after n * 0.2 seconds and travels for one second, so this is the
        // moment it arrives: 2 seconds for five letters.
        _placement = StartRoutine(SetStateAfter(n * 0.2f + 1.0f, GameState::WaitingTurn));
        return;
    }
    loom::Transform& containerTransform = container->GetTransform();
    // Starting from zero makes the spin to 1080 degrees exactly three full turns, so the letters
    // finish upright and in the places computed above.
    containerTransform.SetLocalRotationZ(0);
    loom::Handle<loom::SceneObject> containerHandle(container);
    loom::Handle<MainGameManager> self(this);
    loom::Tw::LocalRotateZ(&containerTransform, 1080.0f, _bonesRotationTime)
        .SetDelay(_bonesRotationTime / n)
        .SetEase(loom::Ease::OutSine)
        .SetTarget(&containerTransform, [containerHandle] { return static_cast<bool>(containerHandle); })
        .OnComplete([self] {
            MainGameManager* manager = self.Get();
            if (!manager) return;
            for (const auto& bone : manager->_bonesOnGamefield)
                if (bone) bone->isFlying = false;
            manager->SetState(GameState::WaitingTurn);
        });
}

// Must run before new letters are placed. It stops the tutorial hand and the pending change of
// state first, then destroys the letter objects and drops the handles that pointed at them,
// including an unfinished selection.
void MainGameManager::ClearBones() {
    if (_movingHand || _movingHandTween) StopAnimateWithHand();
    if (_placement) StopRoutine(_placement);
    _placement = {};
    for (const auto& bone : _bonesOnGamefield)
        if (bone) loom::Destroy(&bone->Owner());
    _bonesOnGamefield.clear();
    _selectionBCCache.clear();
    _lastSelectedBoneController.Reset();
}

// ---- Daily generator ------------------------------------------------------------------------------

int MainGameManager::GetDailyLevelIndex() const {
    // Missing services fall back to zero; day 0 still draws a template number from 20 to 29.
    const int day = _sp ? _sp->CurrentDailyPuzzleDayNumber() : 0;
    const int levels = _levelsDbManager ? _levelsDbManager->numberOfLevels : 0;
    return DailyLevelGenerator::GetDailyLevelIndex(day, levels);
}

// Gathers the generator's inputs and, on success, moves the result into the level and saves it. On
// failure the level's words and letters are left untouched, so the caller can fill in a fallback.
bool MainGameManager::GenerateWordsForDaylyLevel(const LevelData& levelData) {
    if (!_sp || !_wordsDbManager) {
        loom::Log::Error("MGM: no word database, the daily level cannot be made");
        return false;
    }
    StatePersister& sp = *_sp;
    WordsDBManager* words = _wordsDbManager.Get();
    DailyLevelGenerator::Source source;
    // The source keeps pointers into the word database, and the lambda below keeps the raw manager
    // pointer. Both are used only during the Generate call, so they must not be stored beyond it.
    source.lengthLists = &words->GetSortedLibrary();
    source.allWords = &words->GetUnsortedLibrary();
    source.suitableWords = [words](std::string_view word, int size) { return words->GetSuitableWords(word, size); };
    source.usedWords = sp.GetUsedWords();
    source.usedChars = sp.GetUsedCharsByLevel();
    // Keeps out keywords whose component sits above the current level, so a daily puzzle does not
    // give them away early. Without a kitchen manager nothing is excluded.
    if (_km) source.kitchenWords = _km->GetAllCantUseWords(sp.CurrentLevel());
    // Russian has its own vowel set; all other languages use the English one for the added letter.
    if (sp.currentLanguage == TvConstants::Languages::ru)
        source.vowels.assign(TvConstants::kGlasnRU.begin(), TvConstants::kGlasnRU.end());
    else
        source.vowels.assign(TvConstants::kGlasnEN.begin(), TvConstants::kGlasnEN.end());
    source.dontUseUsedWordsAndChars = _dontUseUsedWordsAndChars;
    source.currentLevel = sp.CurrentLevel();
    source.historyLevels = TvConstants::kMaxNumberOfLevelsWithUsedWordsSave;

    const std::vector<int> lengths(levelData.wordsLenths.begin(), levelData.wordsLenths.end());
    DailyLevelGenerator::Result result = DailyLevelGenerator::Generate(lengths, source, _sump);
    if (!result.success) return false;
    _level.wordsOnLevel = std::move(result.words);
    _level.charsOnGamefield = std::move(result.chars);
    LogWordsToConsole();
    if (_saveAndLoadLevels) sp.SaveDailyLevelData(_level.wordsOnLevel, _level.charsOnGamefield, sp.currentLanguage);
    return true;
}

// ---- Selection ------------------------------------------------------------------------------------

void MainGameManager::Update() {
    // Drives a drag frame by frame: the line follows while the pointer is held or the tutorial
    // hand moves, and a release starts the word check.
    const GameState state = State();
    if ((state == GameState::SelectingBones && loom::Input::PointerHeld()) ||
        (_tutorialHandMovingNow && state == GameState::AnimatingTutorialHand)) {
        UpdateCurrentGooLine();
    } else if (state == GameState::SelectingBones && loom::Input::PointerUp()) {
        // The state changes before the routine starts, so the next frame cannot process the same
        // release again and no further letter is accepted during the check.
        SetState(GameState::CheckingTouchResult);
        StartRoutine(ProcessSelectedBones());
        if (_charsStackView) _charsStackView->Hide();
    }
}

bool MainGameManager::TutorialMessageActive() const {
    const loom::SceneObject* popup = _tutorialMessagePopup.Get();
    return popup && popup->ActiveInHierarchy();
}

// A first touch clears leftover messages, the cheer, and the tutorial popup once the tutorial is
// finished. A real touch also ends the hand's demonstration; putting the state back to WaitingTurn
// lets the same touch begin a selection of its own.
void MainGameManager::BoneSelectionStarted(BoneController* bc, bool emulated) {
    if (_buttonsManager) _buttonsManager->HideMessageNow();
    if (loom::SceneObject* cheer = _excellentPopup.Get()) cheer->SetActive(false);
    if (TutorialMessageActive() && _sp && _sp->TutorialFinished())
        if (auto* popup = _tutorialMessagePopup->GetComponent<TutorialMessagePopupController>()) popup->OnButtonPressed();
    if (_tutorialHandMovingNow && !emulated) {
        loom::Log::Debug("MGM: Real touch while tutorial hand active");
        SetState(GameState::WaitingTurn);
        StopAnimateWithHand();
    }
    ProcessBoneSelection(bc);
}

// Handles a drag reaching a letter. A real pointer takes over from the tutorial hand here too, and
// since the state is then WaitingTurn, the letter becomes the first of a new selection if the
// pointer is held.
void MainGameManager::BoneSelectionEnter(BoneController* bc, bool emulated) {
    if (!emulated && _tutorialHandMovingNow) {
        StopAnimateWithHand();
        SetState(GameState::WaitingTurn);
    }
    ProcessBoneSelection(bc);
}

void MainGameManager::ProcessBoneSelection(BoneController* bc) {
    if (!bc) return;
    const GameState state = State();
    const bool selected = std::any_of(_selectionBCCache.begin(), _selectionBCCache.end(),
                                      [bc](const loom::Handle<BoneController>& h) { return h.Get() == bc; });
    // Asking for a held pointer keeps mere hovering from starting a word.
    if (state == GameState::WaitingTurn && loom::Input::PointerHeld()) {
        SetState(GameState::SelectingBones);
        SelectBone(bc);
    } else if (state == GameState::SelectingBones || state == GameState::AnimatingTutorialHand) {
        // A bone is taken once per selection, the hand's as well as the player's.
        if (!selected) SelectBone(bc);
    }
}

// Adds the letter to the selection and moves the line on to it. The last selected letter must be
// set before the line calls, because UpdateCurrentGooLine draws nothing without one.
void MainGameManager::SelectBone(BoneController* bc) {
    Feedback().LightImpact();
    if (_sp) ++_sp->Session().bonesSelected;
    _selectionBCCache.emplace_back(bc);
    // The tutorial hand selects silently; a player's selection makes the sound.
    if (!_tutorialHandMovingNow) Feedback().PlaySelectionSound();
    _lastSelectedBoneController = bc;
    if (_charsStackView) {
        std::vector<BoneController*> bones;
        for (const auto& h : _selectionBCCache)
            if (h) bones.push_back(h.Get());
        _charsStackView->UpdateWithBones(bones);
    }
    bc->SetSelected(true);
    StartNewGooLine(bc->GetTransform().Position(), bc->GetColor());
    UpdateCurrentGooLine();
}

// Ends the current line on the newly selected letter, keeps it as the previous one and opens a new
// line from the same point. Finished lines go to _gooLines, while the open one is held only by its
// handle.
void MainGameManager::StartNewGooLine(loom::Vec3 startPos, loom::Color color) {
    if (GooLineController* current = _curentGooLineController.Get()) {
        const float d = Distance(current->Origin(), startPos);
        // Size falls linearly from 1 at no distance to the minimum at the stop distance, and the
        // clamp holds it there beyond. With a minimum of 0.6 and a stop distance of 4, a line of
        // length 2 gives -0.4 * 0.5 + 1 = 0.8.
        const float s = (_lastSelectedBoneMinSize - 1.0f) * std::clamp(d / _distToStopLastSelecteedBoneScale, 0.0f, 1.0f) + 1.0f;
        current->DrawLine(startPos, s, s, -1);
        // The previous line is redrawn with the same size at its end, so the two lines match where
        // they meet.
        if (GooLineController* prev = _prevGooLineController.Get())
            prev->DrawLine(prev->endPos, prev->lastStartSize, s, prev->lastDistance);
        _gooLines.emplace_back(&current->Owner());
        _prevGooLineController = current;
    }
    loom::SceneObject* parent = _gooLinesContainer.Get();
    loom::SceneObject* object = loom::SceneObject::Create("GooLine", parent);
    object->GetTransform().SetPosition(startPos);
    auto* line = object->AddComponent<GooLineController>();
    line->color = color;
    line->gooPool = _gooPool;
    _curentGooLineController = line;
}

// Stretches the open line to the pointer or the tutorial hand. The hand is already in world space,
// while the pointer is in screen space and is converted only after the movement test.
void MainGameManager::UpdateCurrentGooLine() {
    GooLineController* current = _curentGooLineController.Get();
    if (!current) return;
    loom::Vec3 end;
    loom::Vec3 probe;
    if (_tutorialHandMovingNow) {
        end = probe = HandWorldPosition();
    } else {
        const loom::Vec2 pointer = loom::Input::PointerPosition();
        probe = {pointer.x, pointer.y, 0};
    }
    const loom::Vec3 delta = probe - _lastTouchPos;
    // Compares squared length, so moves shorter than about 0.00001 are skipped and a resting
    // pointer costs no redraw. The first call always passes, because no earlier position is set.
    if (_lastTouchSet && delta.x * delta.x + delta.y * delta.y + delta.z * delta.z < 1e-10f) return;
    _lastTouchPos = probe;
    _lastTouchSet = true;
    if (!_tutorialHandMovingNow) end = ScreenToWorld({probe.x, probe.y});
    end.z = 0;
    if (!_lastSelectedBoneController) return;
    const float d = Distance(current->Origin(), end);
    // The same falloff as in StartNewGooLine but starting from 1.15, so the letter is slightly
    // enlarged while the line is short and shrinks as it is pulled out.
    const float s = (_lastSelectedBoneMinSize - 1.15f) * std::clamp(d / _distToStopLastSelecteedBoneScale, 0.0f, 1.0f) + 1.15f;
    if (GooLineController* prev = _prevGooLineController.Get())
        prev->DrawLine(prev->endPos, prev->lastStartSize, s, prev->lastDistance);
    current->DrawLine(end, s, s / 1.2f, d);
}

// The open line is not in _gooLines and needs its own clean-up. Each line is cleared before its
// object is destroyed, and the handles are reset so that the next selection starts without a
// previous line.
void MainGameManager::ClearGooLines() {
    for (const auto& object : _gooLines) {
        if (!object) continue;
        if (auto* line = object->GetComponent<GooLineController>()) line->FullClear();
        loom::Destroy(object.Get());
    }
    if (GooLineController* current = _curentGooLineController.Get()) {
        current->FullClear();
        loom::Destroy(&current->Owner());
    }
    _curentGooLineController.Reset();
    _prevGooLineController.Reset();
    _gooLines.clear();
}

// ---- Word check -----------------------------------------------------------------------------------

std::string MainGameManager::SelectedWord() const {
    // Joins the letters in the order they were selected, encoded as UTF-8; letters whose objects
    // have gone are skipped.
    std::string word;
    for (const auto& bone : _selectionBCCache)
        if (bone) WordText::AppendUtf8(word, bone->Character());
    return word;
}

// An extra word must fit an unsolved level word: equal length, and agreement with the letters
// already shown there. If a three-letter word shows A in second place, CAT can count and COT
// cannot, unless another unsolved word admits it. Only then are the main and bonus dictionaries
// asked.
bool MainGameManager::CheckExtraWord(const std::string& selectedWord) {
    const std::u32string selected = WordText::Decode(selectedWord);
    for (std::size_t i = 0; i < _level.wordsOnLevel.size(); ++i) {
        const std::string& word = _level.wordsOnLevel[i];
        if (_level.IsSolved(word)) continue;
        const std::u32string letters = WordText::Decode(word);
        // Equal letter counts also make it valid to index both words with the same position in the
        // comparison below.
        if (letters.size() != selected.size()) continue;
        const std::vector<int> shown = _wordsViewController
                                           ? _wordsViewController->GetCharIndexesWithHintsOrCharsOpened(static_cast<int>(i))
                                           : _level.OpenedLetterIndexes(static_cast<int>(i));
        const bool agrees = std::all_of(shown.begin(), shown.end(), [&](int index) {
            return index >= 0 && static_cast<std::size_t>(index) < letters.size() &&
                   letters[static_cast<std::size_t>(index)] == selected[static_cast<std::size_t>(index)];
        });
        if (!agrees) continue;
        if (!_wordsDbManager) return false;
        return _wordsDbManager->IsWordInMainDB(selectedWord) || _wordsDbManager->IsWordInBonusDB(selectedWord);
    }
    return false;
}

void MainGameManager::ShowMessage(std::string_view term) {
    if (!_buttonsManager) return;
    std::string text = Feedback().Translate(term);
    // A translation that is empty or merely repeats the term counts as missing, and the built-in
    // English text is shown. This applies to the daily failure message alone; other terms are
    // shown as translated.
    if (term == kDailyFailedTerm && (text.empty() || text == term)) text = std::string(kDailyFailedText);
    _buttonsManager->ShowMessage(text);
}

// Judges the finished selection in three steps: apply the word, end the selection and set the next
// state, then show messages. It can wait on the component popup, so the state object is checked
// again through its handle after each wait.
loom::Routine MainGameManager::ProcessSelectedBones() {
    bool wordFound = false;
    bool foundLastComponentInKitchen = false;
    // Earlier counter values, kept to tell whether this selection raised a streak or merely left
    // it high.
    const int rowBefore = _wordsSolvedAtRow;
    const int extraBefore = _extraWordsWrongTryes;
    if (!_sp) co_return;
    if (_selectionBCCache.empty()) {
        // The release had set CheckingTouchResult, so the turn has to be handed back here or input
        // would stay closed.
        SetState(GameState::WaitingTurn);
        co_return;
    }
    loom::Handle<StatePersister> spHandle = _sp;
    StatePersister& sp = *_sp;
    ClearGooLines();
    // The word is taken as text now because the selection is cleared before the last step, which
    // still needs it.
    const std::string word = SelectedWord();

    if (_level.IsSolved(word)) {
        if (_wordsViewController) _wordsViewController->BulbWord(_level.WordIndex(word));
        _wordsSolvedAtRow = 0;
        _extraWordsWrongTryes = 0;
    } else if (_level.IsLevelWord(word)) {
        Feedback().PlayWordSolvedSound();
        wordFound = true;
        const PlayLevelModel::FoundWord found = _level.FindWord(word);
        if (_wordsViewController) _wordsViewController->OpenWord(found.index, found.coinCells);
        _extraWordsWrongTryes = 0;
        // Words completed by crossing letters count as well: a word that finishes two others
        // raises the streak by three.
        _wordsSolvedAtRow += 1 + static_cast<int>(found.byCrossing.size());
        // A promotional build does not store solved words.
        if (_saveAndLoadLevels && !sp.Session().promoBuild) sp.SaveSolvedWords(_level.solvedWords);

        std::vector<loom::Vec3> coinStarts;
        if (_level.crossword) {
            for (int cell : found.coinCells)
                coinStarts.push_back(_wordsViewController ? _wordsViewController->GetCharPositionCrossword(cell)
                                                          : loom::Vec3{});
        } else if (auto it = _level.bonusCoinsWords.find(found.index); it != _level.bonusCoinsWords.end()) {
            for (int letter : it->second)
                coinStarts.push_back(_wordsViewController
                                         ? _wordsViewController->GetCharPositionRegular(found.index, letter)
                                         : loom::Vec3{});
        }
        if (!coinStarts.empty()) AnimateFlyingCoinsToUp(coinStarts, 1.0f, 0.0f, true);  // the grid's cells are in world space

        KitchenManager* kitchen = _km.Get();
        // A component opens only in a crossword, for a keyword not opened before, and once the
        // player has reached the keyword's level.
        if (_level.crossword && kitchen && kitchen->IsComponentKeyword(word) && !kitchen->IsKeywordOpened(word) &&
            kitchen->IsKeywordInSuitableLevel(word, sp.CurrentLevel())) {
            int picture = -1;
            // True means this component completed a kitchen, not merely that a component opened.
            foundLastComponentInKitchen = kitchen->OpenComponentByKeyword(word, picture);
            if (foundLastComponentInKitchen && _buttonsManager) _buttonsManager->ForceEnableKlichnik();
            // The level's last word waits for the popup to close before the win; other words go on
            // while it shows.
            const bool holdUntilClosed = _level.AllWordsFound();
            // Set before the popup is shown, because the callback clears it and may run at once;
            // with no buttons manager it is called directly, so the waits below cannot hang. The
            // callback holds a handle because the popup may close after the manager has gone.
            _foundComponentPopupOpen = true;
            auto closed = [self = loom::Handle<MainGameManager>(this)] {
                if (self) self->_foundComponentPopupOpen = false;
            };
            if (_buttonsManager) _buttonsManager->ShowFoundComponentPopup(word, picture, closed);
            else closed();
            loom::WaitUntil popupClosed{[this, holdUntilClosed] { return !holdUntilClosed || !_foundComponentPopupOpen; }};
            co_await std::move(popupClosed);
            if (!spHandle) co_return;
        }
    } else if (!_level.IsExtra(word) && CheckExtraWord(word)) {
        loom::Log::Debug("MGM: Extra word found in DB");
        wordFound = true;
        const int coins = sp.ExtraboxCoins();
        const int maximum = StatePersister::MaxCoinsInExtrabox();
        // Counts a filled box only at the step that reaches the maximum. With a maximum of 10,
        // going from 9 to 10 counts a box, while a start at 10 does not count it again.
        if (coins < maximum && coins + 1 >= maximum) sp.SetExtraBoxesFilled(sp.ExtraBoxesFilled() + 1);
        sp.SetExtraboxCoins(coins + 1);
        if (sp.ExtraFirstTimeShowd()) {
            AnimateExtraWord();
        } else {
            sp.SetExtraFirstTimeShowd(true);
            if (_buttonsManager) _buttonsManager->ShowFirstTimeExtraPopup(word);
        }
        _level.extraWords.push_back(word);
        sp.SaveExtraWords(_level.extraWords);
        _extraWordsWrongTryes = 0;
    } else if (_level.IsExtra(word)) {
        AnimateExtraButton();
        _wordsSolvedAtRow = 0;
        ++_extraWordsWrongTryes;
    }

    // Step 2: the selection ends.
    for (const auto& bone : _selectionBCCache)
        if (bone) bone->SetSelected(false);
    _selectionBCCache.clear();
    sp.Session().bonesSelected = 0;
    // Past level 15 the kitchen tutorial is marked as shown, so completing a kitchen later does
    // not start it. This must come before the test on the next line.
    if (sp.CurrentLevel() > 15) sp.SetKitchenTutorialShowed(true);
    const bool needKitchenTutorial = foundLastComponentInKitchen && !sp.KitchenTutorialShowed();
    // The turn is handed back before the popup wait below, so for a word that does not finish the
    // level play goes on while the popup shows.
    if (_level.AllWordsFound()) LevelSolvedActions(needKitchenTutorial);
    else SetState(GameState::WaitingTurn);
    loom::WaitWhile popupShowing{[this] { return _foundComponentPopupOpen; }};
    co_await std::move(popupShowing);
    if (!spHandle) co_return;

    // Step 3: counters and messages.
    if (needKitchenTutorial) {
        // The tutorial takes over the screen, so the cheer, the hints and the ordinary tutorial
        // check are skipped.
        StartKitchenTutorial();
        co_return;
    }
    if (wordFound) {
        _extraWordsWrongTryes = 0;
    } else {
        _wordsSolvedAtRow = 0;
        Feedback().PlayWrongWordSound();
        const std::size_t letters = WordText::Length(word);
        const bool lengthOfLevelWord = _level.HasWordOfLength(letters);
        if (lengthOfLevelWord && !_level.IsSolved(word)) _extraWordsWrongTryes = 0;
        // Counts tries of two or more letters whose length matches no level word. The message
        // comes from the third such try on, and StartLevel sets the count back to zero.
        if (!lengthOfLevelWord && letters >= 2 && !_level.IsExtra(word) && !_level.IsSolved(word)) {
            ++_wrongWordLengthTryes;
            if (_wrongWordLengthTryes > 2 && sp.TutorialFinished()) ShowMessage("UI/RequiredWordLength");
        }
    }
    // Cheers only when this selection raised the streak, so an extra word in between does not
    // repeat the last cheer.
    if (_wordsSolvedAtRow >= 2 && _wordsSolvedAtRow > rowBefore && sp.TutorialFinished() && !TutorialMessageActive()) {
        if (loom::SceneObject* cheer = _excellentPopup.Get()) {
            if (auto* popup = cheer->GetComponent<ExcellentPopupController>())
                popup->wordIndex = _wordsSolvedAtRow <= 7 ? _wordsSolvedAtRow - 1 : 5;
            cheer->SetActive(true);
        }
    }
    CheckTutorialState(false);
    if (_extraWordsWrongTryes > 2 && _extraWordsWrongTryes > extraBefore) ShowMessage("UI/FoundBonusWord");
}

// ---- Win sequence ---------------------------------------------------------------------------------

void MainGameManager::UpdateMatchesCount() {
    // Sends an event at each tenth match up to 200: count 10 sends "matchcount10", count 15 sends
    // nothing and count 210 sends nothing.
    if (!_sp) return;
    const int count = _sp->MatchesCount() + 1;
    _sp->SetMatchesCount(count);
    if (count <= 200 && count % 10 == 0) AnalyticsHubEvents::SendEvent("matchcount" + std::to_string(count));
}

// Closes the level: the state goes to Won, the stored progress is removed so the next start does
// not resume a finished level, and after a pause the matching win sequence runs. A daily win
// leaves the crossword level number unchanged.
void MainGameManager::LevelSolvedActions(bool tutorialKitchenNeeded) {
    if (!_sp) return;
    StatePersister& sp = *_sp;
    Feedback().PlayEndLevelSound();
    UpdateMatchesCount();
    SetState(GameState::Won);
    if (sp.Session().playingDailyLevel) sp.RemoveDailyPuzzleLevelData();
    else sp.RemoveLevelData(sp.currentLanguage, false);

    if (sp.Session().playingDailyLevel) {
        Feedback().LogDailyLevelFinish(sp.CurrentDailyPuzzleDayNumber());
        StartRoutine(CallAfter(_pauseBeforeEndLevel, [this] { DailyPuzzleSolved(); }));
        return;
    }
    // Logged before the number goes up, so the event names the level just finished.
    Feedback().LogLevelFinish(sp.CurrentLevel());
    sp.SetCurrentLevel(sp.CurrentLevel() + 1);
    // The kitchen tutorial replaces the win sequence. ProcessSelectedBones starts it after this
    // call, and the level number has already moved on.
    if (tutorialKitchenNeeded) return;
    StartRoutine(CallAfter(_pauseBeforeEndLevel, [this] { StartRoutine(AnimateWinLevel()); }));
}

// Adds the game to the chest count, fades, waits half a second and opens the regular win popup.
// The state object is checked again after the wait.
loom::Routine MainGameManager::AnimateWinLevel() {
    if (!_sp) co_return;
    loom::Handle<StatePersister> spHandle = _sp;
    if (_buttonsManager) _buttonsManager->SetWinPopupKind(false);
    _sp->SetGamesToChest(_sp->GamesToChest() + 1);
    _sp->Session().playingDailyLevel = false;
    if (loom::SceneObject* cheer = _excellentPopup.Get()) cheer->SetActive(false);
    if (_buttonsManager) _buttonsManager->FaderOn(0, nullptr);

    co_await loom::WaitSeconds{0.5f};
    if (!spHandle) co_return;
    if (_buttonsManager) {
        _buttonsManager->FaderOff(0, nullptr);
        _buttonsManager->HideMenuIfOpen();
    }
    if (_buttonsManager) _buttonsManager->OpenWinPopup(false);

    StatePersister& sp = *spHandle;
    // The level number was already raised by LevelSolvedActions. The flag is set before asking, so
    // the question is put once whatever the answer.
    if (sp.CurrentLevel() > StatePersister::LevelToAskNotificationPermission() && !sp.NotificationPermissionAsked()) {
        sp.SetNotificationPermissionAsked(true);
        Feedback().AskForNotificationsPermission();
    }
}

// Ends the daily run: leaves daily mode, stamps the time of solving and moves the day on. If the
// last passed number was 4, both it and the current day number become 5.
void MainGameManager::DailyPuzzleSolved() {
    if (!_sp) return;
    StatePersister& sp = *_sp;
    sp.Session().playingDailyLevel = false;
    Feedback().ResetTimeStampForKey(TvConstants::kTMDailyQuestSolvedLastTimeKey);
    sp.SetLastPassedDailyPuzzleNumber(sp.LastPassedDailyPuzzleNumber() + 1);
    sp.SetCurrentDailyPuzzleDayNumber(sp.LastPassedDailyPuzzleNumber());
    if (_buttonsManager) _buttonsManager->SetWinPopupKind(true);
    loom::Handle<MainGameManager> self(this);
    // Runs after the fade, when the manager may be gone, hence the handle. Without a buttons
    // manager it is called directly.
    auto show = [self] {
        MainGameManager* manager = self.Get();
        if (!manager) return;
        if (manager->_buttonsManager) {
            manager->_buttonsManager->FaderOff(0, nullptr);
            manager->_buttonsManager->HideMenuIfOpen();
        }
        if (manager->_buttonsManager) manager->_buttonsManager->OpenWinPopup(true);
    };
    if (_buttonsManager) _buttonsManager->FaderOn(0, show);
    else show();
}

// Switches the state and the session to the tutorial's first step and lights up the back button.
// If the light or the button is missing, the state still changes but nothing is highlighted.
void MainGameManager::StartKitchenTutorial() {
    SetState(GameState::TutorialKitchen);
    if (_sp) _sp->Session().kitchenTutorialState = TvConstants::KitchenTutorialState::ShowingBackButton;
    loom::Log::Debug("Tutorial kitchen: ShowingBackButton");
    Toolbox* toolbox = Toolbox::Instance();
    TutorialLightController* light = toolbox ? toolbox->tutorialLightController.Get() : nullptr;
    if (light && _backButton) {
        const loom::Vec3 position = _backButton->GetTransform().Position();
        light->ShowAt({position.x, position.y}, false);
    }
}
