#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/content/TvConstants.h"

class EmptyFrameUIController;
class MainGameManager;
class SuperHintPopupController;
namespace loom {
class SceneObject;
}

// The words of the level above the letter circle: a 10 by 10 crossword grid (cells row * 10 + column),
// or a daily level's words packed into at most four lines. The view opens solved words letter by
// letter, shows hint letters, bonus coins and word numbers, picks the cell the next hint opens, opens
// the cells picked for a super hint, scales and centres itself to fit its rectangle, and recolours
// its cells for the colour scheme. The view's origin is the centre of its rectangle.
class WordsViewController : public loom::Component {
public:
    static constexpr int kGridSide = 10;
    static constexpr int kGridCells = kGridSide * kGridSide;
    // Canvas units per world unit: a 1080-unit-wide canvas spans 9 world units.
    static constexpr float kCanvasUnitsPerWorld = 120;

    // The view's rectangle in canvas units (its size limits the scale).
    loom::Vec2 rectSize{1080, 1000};
    int _prefferedLinesNumber = 3;
    loom::Handle<MainGameManager> _mainGameManager;
    loom::Handle<SuperHintPopupController> _superHintPopup;

    void ClearAll();
    void InitWithCrossword(const std::vector<std::string>& words, const std::vector<std::vector<int>>& positions,
                           const std::vector<int>& coinPositions);
    void InitWithWords(const std::vector<std::string>& words, const std::map<int, std::vector<int>>& coins,
                       bool firstAnimation);

    // Opens word `index` (level order); the coin cells it opened lose their coin.
    void OpenWord(int index, const std::vector<int>& openedCoinCells = {});
    // Opens every level word equal to `word` (level start, for the words already solved).
    void OpenWord(const std::string& word);
    // A word just solved: fills the world positions of its cells and, in a crossword, its coin cells;
    // answers its level index or -1.
    int OpenWord(const std::string& word, std::vector<loom::Vec3>& positions, std::vector<int>& coinCells, float delay);
    // The cells of word `index` pulse.
    void BulbWord(int index);
    void BulbWord(const std::string& word);

    // World position of a crossword cell, and of letter `charIndex` of daily word `wordIndex`.
    loom::Vec3 GetCharPositionCrossword(int cell) const;
    loom::Vec3 GetCharPositionRegular(int wordIndex, int charIndex) const;
    // Letter indexes of word `wordIndex` already shown (through crossing words or hints).
    std::vector<int> GetCharIndexesWithHintsOrCharsOpened(int wordIndex) const;

    // Hints: the next cell, marked as hinted (and stored); false when every letter is shown.
    bool OpenCharByHintButtonPressedWords(loom::Vec3& framePosition, int& wordWithHintIndex, int& charWithHintIndex,
                                          float delay);
    bool OpenCharByHintButtonPressedCrossword(loom::Vec3& framePosition, EmptyFrameUIController*& emptyFrame);
    // The cells checked in the super-hint picker are opened, one every `delayOffset` seconds.
    std::vector<loom::Vec3> OpenCharBySuperHintButtonPressedCrossword(float delay, float delayOffset);
    std::vector<loom::Vec3> OpenCharBySuperHintButtonPressedWord(float delay, float delayOffset);
    // Cells a super hint may open: letters neither opened nor hinted.
    std::vector<EmptyFrameUIController*> GetEmptyFrames() const;
    // The next hint's cell: (word index, letter index), or (-1, -1).
    std::pair<int, int> NextHintCell() const;

    void UpdateCharsColors(TvConstants::ColorSchemeSetting scheme);
    float UpdateScale(float width, float height, float canvasScale);
    // Lays the cells and the daily lines out again at once.
    void RebuildLayout();
    // World position of letter `charNumber` of daily word `wordNumber`.
    loom::Vec3 CharToWorldPosition(int wordNumber, int charNumber) const;
    // The first shortest of the cell lists; `longestWord` gets the last longest one.
    static std::vector<EmptyFrameUIController*> GetTheShortestAndLongestWords(
        const std::vector<std::vector<EmptyFrameUIController*>>& framesList,
        std::vector<EmptyFrameUIController*>& longestWord);

    int GetWordIndexByString(const std::string& word) const;
    int ConvertWordViewWordIndexToMain(int k) const;
    int ConvertMainWordIndexToWordsView(int m) const;

    bool IsCrossword() const { return crossword_; }
    bool IsWordOpened(int index) const { return openedWords_.count(index) != 0; }
    int BulbCount() const { return bulbs_; }
    const std::vector<int>& CoinCells() const { return coins_; }
    float ContainerScale() const { return scale_; }
    const std::vector<int>& WordsOrder() const { return wordsOrder_; }
    const std::vector<std::vector<int>>& Lines() const { return lines_; }
    // A crossword cell (0..99) or letter `charIndex` of daily word `wordIndex`; null when absent.
    EmptyFrameUIController* CrossFrame(int cell) const;
    EmptyFrameUIController* DailyFrame(int wordIndex, int charIndex) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    EmptyFrameUIController* FrameOf(int wordIndex, int charIndex) const;
    bool IsLetterShown(int wordIndex, int charIndex) const;
    void OpenLetters(int index);
    void MarkHint(EmptyFrameUIController* cell, int wordIndex, int charIndex, float delay);
    bool SaveHints() const;
    bool OpenSavedHints();
    void UpdateWordsDaily();
    void PlaceDailyLines();
    void DestroyCrossword();
    void SchemeChanged();
    std::vector<int> Lengths() const;

    bool crossword_ = false;
    bool inited_ = false;
    bool subscribed_ = false;
    float scale_ = 1;
    std::vector<std::string> words_;
    std::vector<std::vector<std::string>> letters_;  // each word's letters, UTF-8
    std::vector<std::vector<int>> positions_;
    std::vector<int> coins_;
    std::map<int, std::vector<int>> dailyCoins_;
    std::set<int> openedWords_;
    std::vector<int> wordsOrder_;
    std::vector<std::vector<int>> lines_;
    int bulbs_ = 0;

    loom::SceneObject* crosswordContainer_ = nullptr;
    loom::SceneObject* movingContainer_ = nullptr;
    std::vector<loom::Handle<EmptyFrameUIController>> crossFrames_;
    std::vector<std::vector<loom::Handle<EmptyFrameUIController>>> charFrames_;
    std::vector<loom::Handle<loom::SceneObject>> wordRows_;
};
