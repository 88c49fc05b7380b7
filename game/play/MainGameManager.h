#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/content/TvConstants.h"
#include "game/play/DailyLevelGenerator.h"
#include "game/play/PlayLevelModel.h"

class BoneController;
class CharsStackViewController;
class CrosswordsDBManager;
class EmptyFrameUIController;
class SuperHintPopupController;
class TutorialHand;
class TutorialMessagePopupController;
class UIPensilHint;
class GooLineController;
class KitchenManager;
class LevelsDBManager;
class PlayScreen;
class StatePersister;
class WordsDBManager;
class WordsViewController;
struct LevelData;

namespace loom {
class Camera;
class SceneObject;
}  // namespace loom

// The play screen's scene references, handed over in one MainGameManager::Bind.
struct MainGameManagerRefs {
    loom::Handle<WordsViewController> _wordsViewController;
    loom::Handle<loom::SceneObject> _bonesContainer;
    loom::Handle<PlayScreen> _buttonsManager;
    loom::Handle<CharsStackViewController> _charsStackView;
    loom::Handle<loom::SceneObject> _gooLinesContainer;
    loom::Handle<loom::SceneObject> _gooPool;
    loom::Handle<loom::SceneObject> _extraButtonTransform;
    loom::Handle<loom::SceneObject> _centralBone;
    loom::Handle<loom::SceneObject> _excellentPopup;
    loom::Handle<loom::SceneObject> _tutorialMessagePopup;
    loom::Handle<loom::SceneObject> _backButton;
    loom::Handle<loom::SceneObject> _upperCoin;             // the counter's coin icon: where coins fly
    loom::Handle<loom::SceneObject> _mainCanvasTr;          // holds flying coins and super-hint flights
    loom::Handle<loom::SceneObject> _hintButton;            // start points of the hint flights
    loom::Handle<loom::SceneObject> _superHintButton;
    loom::Handle<loom::SceneObject> _extraButtonInfoImage;  // the badge of a full extra-words box
    loom::Handle<SuperHintPopupController> _superHintPopup;
    loom::Handle<UIPensilHint> _uiPensilHint;
};

// The controller of the play screen ("MainScene"): builds a crossword or daily level (restored from
// the language's level save when there is one), places its letters on the circle, turns pointer
// presses on the letter bones into a selection with a trail, checks the selected word on release
// and closes a solved level with the win sequence. The play state lives in GameSession::gameState.
//
// The level itself (words, letters, cells, found and extra words) is a PlayLevelModel; the grid,
// the bones, the trail and the selected-letters text are views reached through the scene
// references below. Sounds, reports and the clock go through PlayFeedback::Current().
class MainGameManager : public loom::Component, public MainGameManagerRefs {
public:
    using GameState = TvConstants::GameState;

    // ---- Scene references (MainGameManagerRefs) -------------------------------------------------
    void Bind(const MainGameManagerRefs& refs) { static_cast<MainGameManagerRefs&>(*this) = refs; }
    // Object templates (loom::Templates names); an unregistered name gives the built-in look.
    std::string _flyingCoin = "FlyingCoin";
    std::string _uiSuperHint = "UISuperHint";
    std::string _tutorialHand = "TutorialHand";

    // Raised when a level is ready.
    loom::Event<> onLevelStarted;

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
    loom::Ease _tutorialHandEasing = loom::Ease::Linear;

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

    // ---- Hints, super hints, shuffle ------------------------------------------------------------
    // The hint price in coins (HintPrice times the offer factor, truncated) and the super-hint price
    // per cell (HintSuperPrice times its factor).
    static int HintPriceInCoins();
    static int SuperHintPricePerCell();
    // Opens one letter, paid with a free hint or else with coins; `callback` gets true once the
    // letter is shown, false at once when nothing was opened (no letter left, too few coins).
    void OpenHint(std::function<void(bool)> callback);
    // Opens the cells picked in the super-hint picker, paid with special hints first, then coins
    // (never more coins than the balance), and closes the picker.
    void OpenSuperHints();
    // The bones trade places (a permutation that moves at least one of them).
    void ShuffleBones();
    // Permutes the positions in place, pass after pass until some pass exchanged two different
    // positions; fewer than two distinct positions are left as they are.
    static void ShuffleBones(std::vector<loom::Vec3>& positions);
    bool Shuffling() const { return _shuffling; }
    // One super-hint marker flies from the super-hint button to the cell.
    void AnimateHintFly(loom::Vec3 charPos, float delay);
    void PencilHintApply(loom::Vec3 charPos, EmptyFrameUIController* emptyFrame);

    // ---- Coins and the extra-words box ----------------------------------------------------------
    // Coins fly from the points to the counter; each arriving coin adds one coin. A coin still
    // flying when the screen goes adds nothing.
    void AnimateFlyingCoinsToUp(const std::vector<loom::Vec3>& startPositions, float timeToFly, float delay,
                                bool fromWorldCoords);
    void AnimateFlyingCoinsToUp(loom::Vec3 startPosition, float timeToFly, float delay, bool fromWorldCoords);
    // The credit of one arriving coin (the coin object goes).
    void AddCoinByExtraWordChar(loom::SceneObject* coin = nullptr);
    // A coin flies from the point (or, for AnimateExtraWord, the circle's centre) into the extra-words box.
    void AnimateFlyingCoinsToExtrabox(loom::Vec3 startWorldPos);
    void AnimateExtraWord();
    // The extra-words button pulses once.
    void AnimateExtraButton();
    // The badge and the endless pulse of a full box (stopped first, restarted when still full).
    void CheckIfNeedToAnimateFullExtraButton();
    void AddCoinToExtrabox(loom::SceneObject* coin);
    bool FullExtraButtonPulsing() const { return _fullExtraButtonAnimation && _fullExtraButtonAnimation->IsActive(); }
    std::size_t CoinsInFlight() const;

    // ---- Debug operations (bound to controls of a debug scene) ----------------------------------
    void AddCoins();
    void AddHints();
    void AddSpecialHints();
    void AddExtraWords();
    void AddGamesToChest();
    void LowTimeScale();
    void NormalTimeScale();
    void SolveLevel();
    void OpenComponentsAndJumpToLevel();

    // ---- Tutorial -------------------------------------------------------------------------------
    // The check at a level start (may close the tutorial at level 3 and later) ...
    void CheckTutorialState() { CheckTutorialState(true); }
    // ... and after a checked selection or a shuffle (canStartStep3 false).
    void CheckTutorialState(bool canStartStep3);
    // The hand spells `word` over the bones, again and again, until stopped.
    void StartAnimateWithHand(const std::string& word);
    void StopAnimateWithHand();
    void TutorialHandFinishedActions();
    bool IsTutorialHandMoving() const { return _tutorialHandMovingNow; }
    bool TutorialHandMovingNow() const { return _tutorialHandMovingNow; }
    TutorialHand* Hand() const;
    // The hand's path: the local positions of the bones that spell the word, each bone taken once.
    std::vector<loom::Vec3> HandPath(const std::string& word) const;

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
    // A pointer position (screen pixels from the top left) in world space through the main camera;
    // as it stands without one.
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
    void ShowTutorialMessage(std::string_view term, std::function<void()> shown);
    void PlaceTutorialMessage(TutorialMessagePopupController& popup) const;
    void HideTutorialMessage();
    void SetTutorialButtonInteractable(bool interactable);
    void BindButtons();
    // Takes the coin off a crossword cell (letter -1) or a daily word's letter; false when it has none.
    bool TakeCoinOf(int cellOrWord, int letter);
    loom::Vec3 HandWorldPosition() const;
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
    bool _foundComponentPopupOpen = false;  // from showing the found-component popup to its answer
    loom::Handle<loom::SceneObject> _movingHand;
    loom::TweenPtr _movingHandTween;
    loom::TweenPtr _fullExtraButtonAnimation;
    std::vector<loom::Handle<loom::SceneObject>> _flyingCoins;
    loom::RoutineRef _placement;

    loom::Handle<StatePersister> _sp;
    loom::Handle<KitchenManager> _km;
    loom::Handle<WordsDBManager> _wordsDbManager;
    loom::Handle<CrosswordsDBManager> _crosswordsDbManager;
    loom::Handle<LevelsDBManager> _levelsDbManager;
    loom::Handle<loom::Camera> _mainCamera;
};
