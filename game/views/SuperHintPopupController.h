#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

class EmptyFrameUIController;
class WordsViewController;
namespace loom {
class SceneObject;
class TextMesh;
}  // namespace loom

// The super-hint picker: while its object is active the cells a super hint may open are pressable,
// and it shows what the pick leaves (special hints first, coins for the rest). The confirm press goes
// to the play screen, which pays and opens the checked cells.
class SuperHintPopupController : public loom::Component {
public:
    loom::Handle<WordsViewController> wordsViewController;
    loom::Handle<loom::TextMesh> _coinsNumberText;
    loom::Handle<loom::TextMesh> _specialHintsText;
    // Price factor of the special offer running now (1 without one).
    float priceFactor = 1;

    // Whether a picker is open (the play screen holds its input meanwhile).
    static bool Showing() { return showing_; }

    bool CanCheckForHint() const;
    void SelectionChanged();
    int GetSelectedFramesNumber() const;
    void Hide();
    void Closing();

    int CurrentCoinsNumber() const { return currentCoins_; }
    int CurrentSpecialHintsNumber() const { return currentSpecialHints_; }
    bool ConfirmShown() const { return confirmShown_; }
    bool CoinPanelShown() const { return coinPanel_; }
    bool NumberPanelShown() const { return numberPanel_; }
    bool IsClosing() const { return closing_; }
    const std::vector<EmptyFrameUIController*>& EmptyFrames() const { return emptyFrames_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowNumbers();

    static inline bool showing_ = false;
    std::vector<EmptyFrameUIController*> emptyFrames_;
    bool closing_ = false;
    bool confirmShown_ = false;
    bool coinPanel_ = false;
    bool numberPanel_ = false;
    int currentCoins_ = 0;
    int currentSpecialHints_ = 0;
};
