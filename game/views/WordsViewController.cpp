/*
 * Builds a level's words out of letter cells, then finds cells by word and letter to open, hint,
 * pulse or recolour them. Both Init methods split the words into letters, create the cells, fit a
 * container's scale, replay stored hints and apply the colours. Afterwards FrameOf hides the mode:
 * a crossword goes through positions_ to a shared grid cell, a daily level to the word's own row.
 * Word indexes follow the list given to Init, and wordsOrder_ maps daily display positions to
 * them. Awake has to run before either Init, because it creates the containers they use.
 */
#include "game/views/WordsViewController.h"

#include <algorithm>
#include <limits>

#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "game/content/WordText.h"
#include "game/play/MainGameManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/ViewColors.h"
#include "game/views/WordsLayout.h"

namespace {

// World distance between neighbouring cells at scale 1, and between daily lines.
constexpr float kPitch = WordsLayout::kCellPixels / WordsViewController::kCanvasUnitsPerWorld;
// Daily lines stand 1.22 pitches apart, which leaves 0.22 of a pitch free between the cells of two
// lines.
constexpr float kLinePitch = kPitch * 1.22f;
// Extra space between two words on the same daily line, on top of the normal cell pitch.
constexpr float kWordGap = WordsLayout::kRowPadding / WordsViewController::kCanvasUnitsPerWorld;

// Looked up on each call instead of being cached. The result is null while there is no Toolbox, so
// callers test it before use.
StatePersister* State() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->statePersister.Get() : nullptr;
}

// Splits by decoded character, not by byte, so that an index into the result is a letter index
// even when a letter takes several UTF-8 bytes. "ÄB", for instance, is three bytes with a
// precomposed Ä but gives two entries.
std::vector<std::string> SplitLetters(const std::string& word) {
    std::vector<std::string> letters;
    for (char32_t c : WordText::Decode(word)) {
        std::string one;
        WordText::AppendUtf8(one, c);
        letters.push_back(one);
    }
    return letters;
}

// Falls back to English when no persister is available, so cells can still be built then.
TvConstants::Languages Language() {
    const StatePersister* sp = State();
    return sp ? sp->currentLanguage : TvConstants::Languages::en;
}

}  // namespace

// The crossword cells and the daily rows get separate parents, so each mode scales and moves its
// own container and can be switched off as a whole.
void WordsViewController::Awake() {
    crosswordContainer_ = loom::SceneObject::Create("CrosswordContainer", &Owner());
    movingContainer_ = loom::SceneObject::Create("MovingContainer", &Owner());
}

void WordsViewController::OnEnable() {
    // The flag keeps at most one registration per view, however often the view is enabled.
    // OnDestroy also goes through OnDisable, where the same flag turns a second removal into a
    // no-op.
    if (subscribed_) return;
    StatePersister::OnNeedToChangeColorScheme += {this, &WordsViewController::SchemeChanged};
    subscribed_ = true;
}

void WordsViewController::OnDisable() {
    if (!subscribed_) return;
    StatePersister::OnNeedToChangeColorScheme -= {this, &WordsViewController::SchemeChanged};
    subscribed_ = false;
}

void WordsViewController::SchemeChanged() { UpdateCharsColors(ViewColors::CurrentScheme()); }

// Counts letters rather than bytes; the packing, the line widths and the hint search all depend on
// that.
std::vector<int> WordsViewController::Lengths() const {
    std::vector<int> lengths;
    for (const auto& letters : letters_) lengths.push_back(static_cast<int>(letters.size()));
    return lengths;
}

// Resets the level state and destroys the daily rows, whose cells are their children and are not
// destroyed one by one. Crossword cells stay until DestroyCrossword runs. Since crossword_ and
// inited_ go back to false here, an Init method has to set them after this call, not before.
void WordsViewController::ClearAll() {
    if (!charFrames_.empty() || !wordRows_.empty()) {
        loom::Log::Debug("WVC: Clearing words");
        for (const auto& row : wordRows_)
            if (row) loom::Destroy(row.Get());
    }
    charFrames_.clear();
    wordRows_.clear();
    lines_.clear();
    wordsOrder_.clear();
    crossword_ = false;
    inited_ = false;
    words_.clear();
    letters_.clear();
    positions_.clear();
    coins_.clear();
    dailyCoins_.clear();
    openedWords_.clear();
    bulbs_ = 0;
}

void WordsViewController::DestroyCrossword() {
    for (const auto& cell : crossFrames_)
        if (cell) {
            // Detached first, so that the old cell leaves the container at once, whether or not
            // Destroy takes effect immediately. New cells are created under the same container
            // right afterwards.
            cell->Owner().SetParent(nullptr);
            loom::Destroy(&cell->Owner());
        }
    crossFrames_.clear();
}

// Takes the content's size in canvas units and scales the container of the current mode, so
// crossword_ must already be right when this is called. The scale is also kept for ContainerScale.
float WordsViewController::UpdateScale(float width, float height, float canvasScale) {
    const bool daily = !crossword_;
    const float s = WordsLayout::FitScale(daily, rectSize.x, rectSize.y, canvasScale, width, height);
    loom::SceneObject* target = daily ? movingContainer_ : crosswordContainer_;
    if (target) target->GetTransform().SetLocalScale({s, s, 1});
    scale_ = s;
    loom::Log::Debug("WordsViewController: Upper scale " + std::to_string(s));
    return s;
}

// ---- Crossword ------------------------------------------------------------------------------------

void WordsViewController::InitWithCrossword(const std::vector<std::string>& words,
                                            const std::vector<std::vector<int>>& positions,
                                            const std::vector<int>& coinPositions) {
    ClearAll();
    DestroyCrossword();
    // Has to follow ClearAll, which resets the flag, and precede UpdateScale and OpenSavedHints,
    // which choose their branch by it.
    crossword_ = true;
    crosswordContainer_->SetActive(true);
    movingContainer_->SetActive(false);
    loom::Transform& container = crosswordContainer_->GetTransform();
    container.SetLocalPosition({0, 0, 0});
    container.SetLocalScale({1, 1, 1});

    // All 100 cells are created, hidden, so that a cell's index in crossFrames_ equals its grid
    // index and CrossFrame can look it up directly. Only cells that a word uses are shown later.
    for (int i = 0; i < kGridCells; ++i) {
        loom::SceneObject* object = loom::SceneObject::Create("Frame_" + std::to_string(i), crosswordContainer_);
        const float column = static_cast<float>(i % kGridSide);
        const float row = static_cast<float>(i / kGridSide);
        // The grid is centred on the container: columns and rows run from 0 to 9, so their middle
        // is 4.5. Cell 37 is column 7, row 3 and lands at x = 2.5 and y = 1.5 pitches. Row 0 is at
        // the top because y grows upwards.
        object->GetTransform().SetLocalPosition({(column - 4.5f) * kPitch, (4.5f - row) * kPitch, 0});
        auto* cell = object->AddComponent<EmptyFrameUIController>();
        cell->selfIndex = i;
        cell->language = Language();
        cell->superHintPopup = _superHintPopup;
        cell->SetVisible(false);
        crossFrames_.emplace_back(cell);
    }

    words_ = words;
    for (const auto& word : words) letters_.push_back(SplitLetters(word));
    positions_ = positions;
    coins_ = coinPositions;

    // The bounds start inverted, with left at the largest float and right at its negative, so the
    // first used cell sets all four.
    float left = std::numeric_limits<float>::max(), right = -left, bottom = left, top = -left;
    for (std::size_t w = 0; w < positions.size() && w < letters_.size(); ++w) {
        const auto& cells = positions[w];
        // Stops at the shorter of the two lists, so surplus positions or surplus letters are
        // ignored. A cell where two words cross is visited once for each word, and the later
        // word's letter is the one that stays in hintChar.
        for (std::size_t k = 0; k < cells.size() && k < letters_[w].size(); ++k) {
            EmptyFrameUIController* cell = CrossFrame(cells[k]);
            if (!cell) continue;
            cell->SetVisible(true);
            cell->hintChar = letters_[w][k];
            // The number shown is the word's index plus one, placed on its first letter.
            if (k == 0) cell->SetWordNumber(static_cast<int>(w) + 1);
            if (std::find(coins_.begin(), coins_.end(), cells[k]) != coins_.end()) cell->EnableCoin();
            const loom::Vec3 p = cell->GetTransform().LocalPosition();
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
    }
    // Still inverted means that no cell was used. The box then shrinks to a single cell at the
    // origin instead of carrying the extreme start values into the scale.
    if (left > right) left = right = bottom = top = 0;
    // The box of the used cells, in canvas units, edges included.
    const float boxWidth = (right - left + kPitch) * kCanvasUnitsPerWorld;
    // The bounds are cell centres, so one pitch is added for the two outer half cells. Rows 0 to 4
    // have centres 4 pitches apart and give a height of 5 cells.
    const float boxHeight = (top - bottom + kPitch) * kCanvasUnitsPerWorld;
    const float s = UpdateScale(boxWidth, boxHeight, 1);
    // The centre of the used cells comes to lie at the view's origin.
    container.SetLocalPosition({-s * (left + right) / 2, -s * (top + bottom) / 2, 0});

    // Needs the letters in place, because stored cells without a hintChar are skipped. Colouring
    // comes last so that it also covers the hints just shown.
    OpenSavedHints();
    UpdateCharsColors(ViewColors::CurrentScheme());
}

// Null for an index outside the grid, and also while no crossword is built, since crossFrames_ is
// empty then.
EmptyFrameUIController* WordsViewController::CrossFrame(int cell) const {
    if (cell < 0 || static_cast<std::size_t>(cell) >= crossFrames_.size()) return nullptr;
    return crossFrames_[static_cast<std::size_t>(cell)].Get();
}

EmptyFrameUIController* WordsViewController::DailyFrame(int wordIndex, int charIndex) const {
    if (wordIndex < 0 || static_cast<std::size_t>(wordIndex) >= charFrames_.size()) return nullptr;
    const auto& cells = charFrames_[static_cast<std::size_t>(wordIndex)];
    if (charIndex < 0 || static_cast<std::size_t>(charIndex) >= cells.size()) return nullptr;
    return cells[static_cast<std::size_t>(charIndex)].Get();
}

// Gives the cell for a word and letter in either mode. In a crossword two words can lead to the
// same cell, so opening one word also changes what its crossing word shows. A daily cell belongs
// to one word only.
EmptyFrameUIController* WordsViewController::FrameOf(int wordIndex, int charIndex) const {
    if (!crossword_) return DailyFrame(wordIndex, charIndex);
    if (wordIndex < 0 || static_cast<std::size_t>(wordIndex) >= positions_.size()) return nullptr;
    const auto& cells = positions_[static_cast<std::size_t>(wordIndex)];
    if (charIndex < 0 || static_cast<std::size_t>(charIndex) >= cells.size()) return nullptr;
    return CrossFrame(cells[static_cast<std::size_t>(charIndex)]);
}

// ---- Daily ----------------------------------------------------------------------------------------

void WordsViewController::InitWithWords(const std::vector<std::string>& words,
                                        const std::map<int, std::vector<int>>& coins, bool firstAnimation) {
    // The old rows have to be destroyed here: UpdateWordsDaily merely drops its handles to them
    // before it creates new ones.
    if (firstAnimation || !charFrames_.empty()) ClearAll();
    DestroyCrossword();
    crossword_ = false;
    crosswordContainer_->SetActive(true);
    movingContainer_->SetActive(true);
    // An empty word list leaves the view uninitialised, and UpdateWordsDaily then returns without
    // building anything.
    inited_ = !words.empty();
    dailyCoins_ = coins;
    words_ = words;
    letters_.clear();
    for (const auto& word : words) letters_.push_back(SplitLetters(word));
    openedWords_.clear();
    UpdateWordsDaily();
}

// Creates one row object per word, packs the words into lines, and only then positions the rows.
// charFrames_ and wordRows_ are filled in word order, so both are indexed by word and not by place
// on screen.
void WordsViewController::UpdateWordsDaily() {
    if (!inited_) return;
    charFrames_.clear();
    wordRows_.clear();
    for (std::size_t w = 0; w < letters_.size(); ++w) {
        loom::SceneObject* row = loom::SceneObject::Create("Word_" + std::to_string(w), movingContainer_);
        wordRows_.emplace_back(row);
        std::vector<loom::Handle<EmptyFrameUIController>> cells;
        // Daily coins are keyed by word index and list letter indexes within that word, unlike the
        // crossword's coins, which are grid cells.
        const auto coinIt = dailyCoins_.find(static_cast<int>(w));
        for (std::size_t k = 0; k < letters_[w].size(); ++k) {
            loom::SceneObject* object = loom::SceneObject::Create("Frame_" + std::to_string(k), row);
            object->GetTransform().SetLocalPosition({static_cast<float>(k) * kPitch, 0, 0});
            auto* cell = object->AddComponent<EmptyFrameUIController>();
            cell->hintChar = letters_[w][k];
            cell->language = Language();
            cell->superHintPopup = _superHintPopup;
            if (coinIt != dailyCoins_.end() &&
                std::find(coinIt->second.begin(), coinIt->second.end(), static_cast<int>(k)) != coinIt->second.end())
                cell->EnableCoin();
            cells.emplace_back(cell);
        }
        charFrames_.push_back(std::move(cells));
    }

    const std::vector<int> lengths = Lengths();
    // Works from letter counts and the view's width, and may return more lines than preferred. Its
    // rows hold word indexes.
    const WordsLayout::DailyPacking packing = WordsLayout::PackDaily(lengths, _prefferedLinesNumber, rectSize.x);
    if (packing.lines > _prefferedLinesNumber)
        loom::Log::Debug("WordsViewController: Words scale < 1, incrementing lines number up to " +
                         std::to_string(packing.lines));
    lines_ = packing.rows;
    if (lines_.size() > static_cast<std::size_t>(WordsLayout::kMaxDailyLines)) {
        // More rows than line objects: the surplus rows join the last line.
        for (std::size_t r = WordsLayout::kMaxDailyLines; r < lines_.size(); ++r)
            lines_[WordsLayout::kMaxDailyLines - 1].insert(lines_[WordsLayout::kMaxDailyLines - 1].end(),
                                                           lines_[r].begin(), lines_[r].end());
        lines_.resize(WordsLayout::kMaxDailyLines);
    }
    // Taken after the surplus rows were merged, so the reading order matches the lines that are
    // really placed.
    wordsOrder_ = WordsLayout::DisplayOrder(lines_);

    PlaceDailyLines();
    // The rows are laid out at scale 1 and the whole container is then scaled, so the spacing
    // constants need no adjustment.
    scale_ = packing.scale;
    movingContainer_->GetTransform().SetLocalScale({scale_, scale_, 1});
    movingContainer_->GetTransform().SetLocalPosition({0, 0, 0});

    OpenSavedHints();
    // Words are numbered by where they appear, not by word index: with a display order of 2, 0, 1,
    // word 2 gets number 1. A word without letters has no first cell and is passed over.
    for (std::size_t k = 0; k < wordsOrder_.size(); ++k)
        if (EmptyFrameUIController* first = DailyFrame(wordsOrder_[k], 0)) first->SetWordNumber(static_cast<int>(k) + 1);
    UpdateCharsColors(ViewColors::CurrentScheme());
}

void WordsViewController::PlaceDailyLines() {
    // Lines stacked around the view's origin, each centred.
    const std::vector<int> lengths = Lengths();
    const float lineCount = static_cast<float>(lines_.size());
    for (std::size_t j = 0; j < lines_.size(); ++j) {
        // Starts at minus one gap because the loop adds a gap after each word, which leaves gaps
        // only between words. Words of 3 and 4 letters give 7 pitches plus one gap.
        float width = -kWordGap;
        for (int w : lines_[j]) width += static_cast<float>(lengths[static_cast<std::size_t>(w)]) * kPitch + kWordGap;
        // A row's origin is the centre of its first cell, hence the half pitch added to the line's
        // left edge. In the example of 3 and 4 letters the first cell is at -3 pitches minus half
        // a gap, and the last at the mirrored place on the right.
        float x = -width / 2 + kPitch / 2;
        const float y = ((lineCount - 1) / 2 - static_cast<float>(j)) * kLinePitch;
        for (int w : lines_[j]) {
            if (loom::SceneObject* row = wordRows_[static_cast<std::size_t>(w)].Get()) {
                row->GetTransform().SetLocalPosition({x, y, 0});
                // The cells of a row side by side.
                const auto& cells = charFrames_[static_cast<std::size_t>(w)];
                for (std::size_t k = 0; k < cells.size(); ++k)
                    if (EmptyFrameUIController* cell = cells[k].Get())
                        cell->GetTransform().SetLocalPosition({static_cast<float>(k) * kPitch, 0, 0});
            }
            x += static_cast<float>(lengths[static_cast<std::size_t>(w)]) * kPitch + kWordGap;
        }
    }
}

// Puts existing cells and rows back in their places without creating any and without touching the
// container's scale. Crossword places are worked out again from selfIndex by the formula used when
// the grid was built.
void WordsViewController::RebuildLayout() {
    if (crossword_) {
        for (std::size_t i = 0; i < crossFrames_.size(); ++i)
            if (EmptyFrameUIController* cell = crossFrames_[i].Get()) {
                const float column = static_cast<float>(cell->selfIndex % kGridSide);
                const float row = static_cast<float>(cell->selfIndex / kGridSide);
                cell->GetTransform().SetLocalPosition({(column - 4.5f) * kPitch, (4.5f - row) * kPitch, 0});
            }
        return;
    }
    // PlaceDailyLines indexes both lists by the same word index, so it runs only while their sizes
    // agree.
    if (wordRows_.size() == charFrames_.size()) PlaceDailyLines();
}

loom::Vec3 WordsViewController::CharToWorldPosition(int wordNumber, int charNumber) const {
    return GetCharPositionRegular(wordNumber, charNumber);
}

std::vector<EmptyFrameUIController*> WordsViewController::GetTheShortestAndLongestWords(
    const std::vector<std::vector<EmptyFrameUIController*>>& framesList,
    std::vector<EmptyFrameUIController*>& longestWord) {
    longestWord.clear();
    if (framesList.empty()) return {};
    std::size_t shortest = 0, longest = 0;
    for (std::size_t i = 1; i < framesList.size(); ++i) {
        // The strict comparison keeps the first of equally short lists, while >= below moves on to
        // the last of equally long ones. Sizes 3, 5, 3, 5 give index 0 as shortest and index 3 as
        // longest.
        if (framesList[i].size() < framesList[shortest].size()) shortest = i;
        if (framesList[i].size() >= framesList[longest].size()) longest = i;
    }
    longestWord = framesList[longest];
    return framesList[shortest];
}

// ---- Opening words --------------------------------------------------------------------------------

void WordsViewController::OpenLetters(int index) {
    const std::size_t w = static_cast<std::size_t>(index);
    for (std::size_t k = 0; k < letters_[w].size(); ++k) {
        EmptyFrameUIController* cell = FrameOf(index, static_cast<int>(k));
        if (!cell) continue;
        cell->SetRegularChar(letters_[w][k]);
        cell->opened = true;
    }
}

// An index out of range is ignored. Opening a word again does no harm to openedWords_, which is a
// set, and each listed cell removes at most one entry from coins_.
void WordsViewController::OpenWord(int index, const std::vector<int>& openedCoinCells) {
    if (index < 0 || static_cast<std::size_t>(index) >= words_.size()) return;
    openedWords_.insert(index);
    OpenLetters(index);
    for (int cell : openedCoinCells) {
        auto it = std::find(coins_.begin(), coins_.end(), cell);
        if (it != coins_.end()) coins_.erase(it);
    }
}

// Opens each match if the list holds the word more than once. The overload that returns positions
// opens just the first.
void WordsViewController::OpenWord(const std::string& word) {
    for (std::size_t i = 0; i < words_.size(); ++i)
        if (words_[i] == word) OpenWord(static_cast<int>(i));
}

int WordsViewController::OpenWord(const std::string& word, std::vector<loom::Vec3>& positions,
                                  std::vector<int>& coinCells, float /*delay*/) {
    coinCells.clear();
    const int index = GetWordIndexByString(word);
    if (index < 0) {
        // An unknown word still gives one zero position per letter, so the caller receives a list
        // of the word's length together with -1.
        positions.assign(WordText::Length(word), loom::Vec3{});
        return -1;
    }
    positions.clear();
    const std::size_t w = static_cast<std::size_t>(index);
    for (std::size_t k = 0; k < letters_[w].size(); ++k) {
        EmptyFrameUIController* cell = FrameOf(index, static_cast<int>(k));
        positions.push_back(cell ? cell->GetTransform().Position() : loom::Vec3{});
        // A cell is listed at most once, even if the word's positions repeat it. Daily levels
        // leave coinCells empty.
        if (crossword_ && cell && std::find(coins_.begin(), coins_.end(), cell->selfIndex) != coins_.end() &&
            std::find(coinCells.begin(), coinCells.end(), cell->selfIndex) == coinCells.end())
            coinCells.push_back(cell->selfIndex);
    }
    // Must come after the loop, because it removes these cells from coins_ and the lookup above
    // would no longer find them.
    OpenWord(index, coinCells);
    return index;
}

void WordsViewController::BulbWord(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= words_.size()) return;
    // Counts the accepted calls, not the cells that pulse.
    ++bulbs_;
    for (std::size_t k = 0; k < letters_[static_cast<std::size_t>(index)].size(); ++k)
        if (EmptyFrameUIController* cell = FrameOf(index, static_cast<int>(k))) cell->BulbRegularChar(false);
}

// A word that is not in the level becomes -1, which the index overload ignores.
void WordsViewController::BulbWord(const std::string& word) { BulbWord(GetWordIndexByString(word)); }

int WordsViewController::GetWordIndexByString(const std::string& word) const {
    for (std::size_t i = 0; i < words_.size(); ++i)
        if (words_[i] == word) return static_cast<int>(i);
    return -1;
}

// Turns a display position into a word index, with the reverse below. For a display order of 2, 0,
// 1, position 0 gives 2 and word 2 gives 0. In a crossword wordsOrder_ is empty, so both answer
// -1.
int WordsViewController::ConvertWordViewWordIndexToMain(int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < wordsOrder_.size() ? wordsOrder_[static_cast<std::size_t>(k)] : -1;
}

int WordsViewController::ConvertMainWordIndexToWordsView(int m) const {
    auto it = std::find(wordsOrder_.begin(), wordsOrder_.end(), m);
    return it == wordsOrder_.end() ? -1 : static_cast<int>(it - wordsOrder_.begin());
}

// ---- Positions ------------------------------------------------------------------------------------

loom::Vec3 WordsViewController::GetCharPositionCrossword(int cell) const {
    if (const EmptyFrameUIController* frame = CrossFrame(cell)) return frame->GetTransform().Position();
    // Without a cell the place is computed from the view's own origin at scale 1, leaving out the
    // container's shift and scale.
    const loom::Vec3 origin = GetTransform().Position();
    const float column = static_cast<float>(cell % kGridSide);
    const float row = static_cast<float>(cell / kGridSide);
    return {origin.x + (column - 4.5f) * kPitch, origin.y + (4.5f - row) * kPitch, 0};
}

loom::Vec3 WordsViewController::GetCharPositionRegular(int wordIndex, int charIndex) const {
    if (const EmptyFrameUIController* frame = DailyFrame(wordIndex, charIndex)) return frame->GetTransform().Position();
    // Falls back to the view's own position when the letter has no cell, which is also the case
    // throughout a crossword.
    return GetTransform().Position();
}

// A word opened as a whole counts as shown without looking at its cells. Otherwise a crossword
// asks the cell, since a crossing word may have revealed the letter, while a daily cell can only
// have been hinted.
bool WordsViewController::IsLetterShown(int wordIndex, int charIndex) const {
    if (openedWords_.count(wordIndex)) return true;
    const EmptyFrameUIController* cell = FrameOf(wordIndex, charIndex);
    if (!cell) return false;
    return crossword_ ? cell->ShowsLetter() : cell->hintEnabled;
}

std::vector<int> WordsViewController::GetCharIndexesWithHintsOrCharsOpened(int wordIndex) const {
    std::vector<int> out;
    if (wordIndex < 0 || static_cast<std::size_t>(wordIndex) >= letters_.size()) return out;
    const int letters = static_cast<int>(letters_[static_cast<std::size_t>(wordIndex)].size());
    for (int i = 0; i < letters; ++i)
        if (IsLetterShown(wordIndex, i)) out.push_back(i);
    return out;
}

// ---- Hints ----------------------------------------------------------------------------------------

std::pair<int, int> WordsViewController::NextHintCell() const {
    std::vector<int> order = wordsOrder_;
    // A crossword has no display order, so its words are searched in level order.
    if (crossword_ || order.empty()) {
        order.clear();
        for (std::size_t i = 0; i < letters_.size(); ++i) order.push_back(static_cast<int>(i));
    }
    return WordsLayout::NextHint(order, Lengths(), [this](int word, int letter) {
        const EmptyFrameUIController* cell = FrameOf(word, letter);
        // A missing cell is reported as already shown, so the search does not choose a letter that
        // cannot be opened.
        return !cell || cell->ShowsLetter();
    });
}

// True only if storing is switched on and a persister exists; MarkHint relies on this before it
// dereferences State().
bool WordsViewController::SaveHints() const {
    const MainGameManager* manager = _mainGameManager.Get();
    return manager && manager->saveAndLoadHints && State();
}

// Flags the cell, reveals it now or after the delay, and stores it. A crossword stores the grid
// index, so its callers may pass -1 for word and letter; a daily level needs both real indexes.
void WordsViewController::MarkHint(EmptyFrameUIController* cell, int wordIndex, int charIndex, float delay) {
    cell->hintEnabled = true;
    if (delay > 0) cell->OpenHint(delay);
    else cell->OpenHintNow();
    if (!SaveHints()) return;
    if (crossword_) State()->SaveHintCrossword(cell->selfIndex);
    else State()->SaveHintsDailyLevel(wordIndex, charIndex);
}

bool WordsViewController::OpenCharByHintButtonPressedWords(loom::Vec3& framePosition, int& wordWithHintIndex,
                                                           int& charWithHintIndex, float delay) {
    // The outputs are reset before the search, so a false result leaves a zero position and -1 for
    // both indexes.
    framePosition = {};
    wordWithHintIndex = charWithHintIndex = -1;
    const auto [word, letter] = NextHintCell();
    EmptyFrameUIController* cell = word < 0 ? nullptr : FrameOf(word, letter);
    if (!cell) return false;
    wordWithHintIndex = word;
    charWithHintIndex = letter;
    MarkHint(cell, word, letter, delay);
    framePosition = cell->GetTransform().Position();
    return true;
}

bool WordsViewController::OpenCharByHintButtonPressedCrossword(loom::Vec3& framePosition,
                                                               EmptyFrameUIController*& emptyFrame) {
    framePosition = {};
    emptyFrame = nullptr;
    const auto [word, letter] = NextHintCell();
    EmptyFrameUIController* cell = word < 0 ? nullptr : FrameOf(word, letter);
    if (!cell) return false;
    // Unlike the daily variant this does not reveal the letter: the cell is flagged and stored,
    // then handed to the caller through emptyFrame.
    cell->hintEnabled = true;
    if (SaveHints()) State()->SaveHintCrossword(cell->selfIndex);
    emptyFrame = cell;
    framePosition = cell->GetTransform().Position();
    return true;
}

std::vector<loom::Vec3> WordsViewController::OpenCharBySuperHintButtonPressedCrossword(float delay, float delayOffset) {
    std::vector<loom::Vec3> out;
    int k = 0;
    for (const auto& handle : crossFrames_) {
        EmptyFrameUIController* cell = handle.Get();
        if (!cell || !cell->CheckedForHint()) continue;
        // k counts only the checked cells, so skipped ones leave no pause. With delay 0.5 and
        // offset 0.1, three checked cells open at 0.5, 0.6 and 0.7.
        MarkHint(cell, -1, -1, delay + static_cast<float>(k++) * delayOffset);
        out.push_back(cell->GetTransform().Position());
    }
    return out;
}

std::vector<loom::Vec3> WordsViewController::OpenCharBySuperHintButtonPressedWord(float delay, float delayOffset) {
    std::vector<loom::Vec3> out;
    int k = 0;
    for (std::size_t w = 0; w < charFrames_.size(); ++w)
        for (std::size_t c = 0; c < charFrames_[w].size(); ++c) {
            EmptyFrameUIController* cell = charFrames_[w][c].Get();
            if (!cell || !cell->CheckedForHint()) continue;
            // The stagger runs on across words, because k is not reset for each row.
            MarkHint(cell, static_cast<int>(w), static_cast<int>(c), delay + static_cast<float>(k++) * delayOffset);
            out.push_back(cell->GetTransform().Position());
        }
    return out;
}

std::vector<EmptyFrameUIController*> WordsViewController::GetEmptyFrames() const {
    std::vector<EmptyFrameUIController*> out;
    auto consider = [&out](EmptyFrameUIController* cell) {
        // The hintChar test leaves out grid cells that belong to no word.
        if (cell && !cell->hintChar.empty() && !cell->opened && !cell->hintEnabled) out.push_back(cell);
    };
    if (crossword_) {
        for (const auto& cell : crossFrames_) consider(cell.Get());
    } else {
        for (const auto& word : charFrames_)
            for (const auto& cell : word) consider(cell.Get());
    }
    return out;
}

// Replays stored hints on freshly built cells and tells whether any was shown. Stored indexes that
// no longer match a cell are skipped, as the frame lookups return null for them.
bool WordsViewController::OpenSavedHints() {
    StatePersister* sp = State();
    const MainGameManager* manager = _mainGameManager.Get();
    if (!sp || !manager || !manager->saveAndLoadHints) return false;
    bool any = false;
    if (crossword_) {
        if (const auto cells = sp->RestoreHintsCrossword())
            for (int c : *cells)
                if (EmptyFrameUIController* cell = CrossFrame(c); cell && !cell->hintChar.empty()) {
                    cell->OpenHintNow();
                    any = true;
                }
        return any;
    }
    for (std::size_t w = 0; w < letters_.size(); ++w)
        if (const auto hinted = sp->RestoreHintsDailyLevel(static_cast<int>(w)))
            for (int c : *hinted)
                if (EmptyFrameUIController* cell = DailyFrame(static_cast<int>(w), c)) {
                    cell->OpenHintNow();
                    any = true;
                }
    return any;
}

void WordsViewController::UpdateCharsColors(TvConstants::ColorSchemeSetting scheme) {
    // The mode is read from the cells: charFrames_ is filled only by a daily level, and ClearAll
    // empties it before a crossword is built.
    if (!charFrames_.empty()) {
        for (const auto& word : charFrames_)
            for (const auto& cell : word)
                if (cell) cell->ChangeCharColorToScheme(scheme);
        return;
    }
    for (const auto& cell : crossFrames_)
        if (cell) cell->ChangeCharColorToScheme(scheme);
}
