#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/system/Event.h"
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "game/content/TvConstants.h"
#include "game/play/DailyLevelGenerator.h"
#include "game/play/PlayLevelModel.h"

class BoneController;
class CharsStackViewController;
class CrosswordsDBManager;
class GooLineController;
class KitchenManager;
class LevelsDBManager;
class MainSceneButtonManager;
class ShowMessagePopupController;
class StatePersister;
class WinPopupController;
class WordsDBManager;
class WordsViewController;
struct LevelData;

namespace loom {
class Camera;
class SceneObject;
}  // namespace loom

// The controller of the play screen ("MainScene"): builds a crossword or daily level (restored from
// the language's level save when there is one), places its letters on the circle, turns pointer
// presses on the letter bones into a selection with a trail, checks the selected word on release
// and closes a solved level with the win sequence. The play state lives in StatePersister::gameState.
//
// The level itself (words, letters, cells, found and extra words) is a PlayLevelModel; the grid,
// the bones, the trail and the selected-letters text are views reached through the scene
// references below. Sounds, reports and the clock go through PlayFeedback::Current().
class MainGameManager : public loom::Component {
public:
    using GameState = TvConstants::GameState;

    // ---- Scene references -----------------------------------------------------------------------
    loom::Handle<WordsViewController> _wordsViewController;
    loom::Handle<loom::SceneObject> _bonesContainer;
    loom::Handle<MainSceneButtonManager> _buttonsManager;
    loom::Handle<CharsStackViewController> _charsStackView;
    loom::Handle<WinPopupController> _winPopupController;
    loom::Handle<loom::SceneObject> _gooLinesContainer;
    loom::Handle<loom::SceneObject> _gooPool;
    loom::Handle<loom::SceneObject> _extraButtonTransform;
    loom::Handle<loom::SceneObject> _centralBone;
    loom::Handle<loom::SceneObject> _excellentPopup;
    loom::Handle<ShowMessagePopupController> _showMessagePopup;
    loom::Handle<loom::SceneObject> _tutorialMessagePopup;
    loom::Handle<loom::SceneObject> _backButton;

    // Raised when a level is ready.
    Modules::General::Event<void()> onLevelStarted;

    // ---- Settings -------------------------------------------------------------------------------
    float _lastSelectedBoneMinSize = 0.5f;
    float _distToStopLastSelecteedBoneScale = 5;
    float _shuffleTime = 0.5f;
    float _hintFlyTime = 0.5f;
    float _pauseBeforeEndLevel = 1;
    bool _saveAndLoadLevels = true;
    bool saveAndLoadHints = true;
    bool _dontUseUsedWordsAndChars = true;
    float _bonesRotationTime = 1;
    float _startDelay = 0.3f;  // wait of the start routine before the first level

    // ---- Level start ----------------------------------------------------------------------------
    // Starts the level the player state designates (daily while playingDailyLevel is set).
    void StartLevel();
    static double TimeIntervalSince1970();
    static double UnixTimeStamp(std::chrono::system_clock::time_point time);
    static loom::Vec2 PointOnCircle(float radius, float angleDegree);
    void LogWordsToConsole() const;
    void PlaceBones(bool withRotation);
    void CalcChars(const std::vector<std::string>& words);
    template <class T>
    static void Shuffle(std::vector<T>& list) { PlayLevelModel::Shuffle(list); }

    // ---- Selection and word check ---------------------------------------------------------------
    void BoneSelectionStarted(BoneController* bc, bool emulated);
    void BoneSelectionEnter(BoneController* bc, bool emulated);
    void ProcessBoneSelection(BoneController* bc);
    void SelectBone(BoneController* bc);
    void StartNewGooLine(loom::Vec3 startPos, loom::Color color);
    void UpdateCurrentGooLine();
    void ClearGooLines();
    // The check of the current selection (started on release).
    loom::Routine ProcessSelectedBones();
    bool CheckExtraWord(const std::string& selectedWord);
    void ClearBones();

    // ---- Daily generator ------------------------------------------------------------------------
    int GetDailyLevelIndex() const;
    bool GenerateWordsForDaylyLevel(const LevelData& levelData);
    static bool CheckIfWordIsInChars(const std::string& wordToCheck, const std::vector<char32_t>& charsOnGameField) {
        return PlayLevelModel::CheckIfWordIsInChars(std::string_view(wordToCheck), charsOnGameField);
    }
    template <class T>
    static bool ScrambledEquals(const std::vector<T>& list1, const std::vector<T>& list2) {
        return PlayLevelModel::ScrambledEquals(list1, list2);
    }

    // ---- Win sequence ---------------------------------------------------------------------------
    void LevelSolvedActions(bool tutorialKitchenNeeded);
    void UpdateMatchesCount();
    loom::Routine AnimateWinLevel();
    void DailyPuzzleSolved();

    // ---- Coins, extra-words box, tutorial (call points; the full animations are theirs) ---------
    // Coins fly from the points to the counter; each arriving coin adds one coin.
    void AnimateFlyingCoinsToUp(const std::vector<loom::Vec3>& startPositions, float timeToFly, float delay,
                                bool fromWorldCoords);
    void AddCoinByExtraWordChar();
    // A coin flies from the circle's centre into the extra-words box.
    void AnimateExtraWord();
    // The extra-words button pulses once.
    void AnimateExtraButton();
    void CheckIfNeedToAnimateFullExtraButton();
    // The tutorial check after a level start or a word check.
    void CheckTutorialState(bool afterLevelStart);
    bool TutorialHandMovingNow() const { return _tutorialHandMovingNow; }

    // Handlers of the ad facade's full-screen events (music off while an ad shows).
    void OnAdVideoStarted();
    void OnAdVideoFinished();

    // ---- Access ---------------------------------------------------------------------------------
    const PlayLevelModel& Level() const { return _level; }
    PlayLevelModel& MutableLevel() { return _level; }
    GameState State() const;
    void SetState(GameState state);
    const std::vector<loom::Handle<BoneController>>& Bones() const { return _bonesOnGamefield; }
    const std::vector<loom::Handle<BoneController>>& Selection() const { return _selectionBCCache; }
    int WordsSolvedAtRow() const { return _wordsSolvedAtRow; }
    int ExtraWordsWrongTryes() const { return _extraWordsWrongTryes; }
    int WrongWordLengthTryes() const { return _wrongWordLengthTryes; }
    const std::vector<std::string>& Sump() const { return _sump; }
    std::size_t GooLineCount() const { return _gooLines.size(); }
    // A screen position in world space (through the main camera; as it stands without one).
    loom::Vec3 ScreenToWorld(loom::Vec2 screen) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    loom::Routine StartRoutineBody();
    void StartCrosswordLevel();
    loom::Routine StartDailyLevel();
    loom::Routine SetStateAfter(float seconds, GameState state);
    loom::Routine CallAfter(float seconds, std::function<void()> call);
    void StartKitchenTutorial();
    void ShowMessage(std::string_view term);
    bool TutorialMessageActive() const;
    std::string SelectedWord() const;
    void ResolveServices();

    PlayLevelModel _level;
    std::vector<loom::Handle<BoneController>> _bonesOnGamefield;
    std::vector<loom::Handle<BoneController>> _selectionBCCache;
    std::vector<loom::Handle<loom::SceneObject>> _gooLines;
    loom::Handle<GooLineController> _curentGooLineController;
    loom::Handle<GooLineController> _prevGooLineController;
    loom::Handle<BoneController> _lastSelectedBoneController;
    loom::Vec3 _lastTouchPos{1e9f, 1e9f, 0};
    bool _lastTouchSet = false;
    std::vector<std::string> _sump;
    double _levelGenerationStartTime = 0;
    int _wordsSolvedAtRow = 0;
    int _extraWordsWrongTryes = 0;
    int _wrongWordLengthTryes = 0;
    bool _shuffling = false;
    bool _tutorialHandMovingNow = false;
    loom::Vec3 _tutorialHandPosition;
    loom::RoutineRef _placement;

    loom::Handle<StatePersister> _sp;
    loom::Handle<KitchenManager> _km;
    loom::Handle<WordsDBManager> _wordsDbManager;
    loom::Handle<CrosswordsDBManager> _crosswordsDbManager;
    loom::Handle<LevelsDBManager> _levelsDbManager;
    loom::Handle<loom::Camera> _mainCamera;
};
