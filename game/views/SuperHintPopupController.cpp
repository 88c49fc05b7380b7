#include "game/views/SuperHintPopupController.h"

#include <string>

#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/WordsLayout.h"
#include "game/views/WordsViewController.h"

namespace {
StatePersister* State() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->statePersister.Get() : nullptr;
}
}  // namespace

void SuperHintPopupController::OnEnable() {
    StatePersister* sp = State();
    currentCoins_ = sp ? sp->AllCoins() : 0;
    currentSpecialHints_ = sp ? sp->SpecialHints() : 0;
    emptyFrames_.clear();
    if (WordsViewController* view = wordsViewController.Get()) emptyFrames_ = view->GetEmptyFrames();
    for (EmptyFrameUIController* cell : emptyFrames_) cell->UpdateForChecking(true);
    showing_ = true;
    closing_ = false;
    SelectionChanged();
}

void SuperHintPopupController::OnDisable() {
    for (EmptyFrameUIController* cell : emptyFrames_)
        if (cell) cell->UpdateForChecking(false);
    emptyFrames_.clear();
    StatePersister* sp = State();
    showing_ = false;
    if (sp) currentCoins_ = sp->AllCoins();
    confirmShown_ = false;
}

bool SuperHintPopupController::CanCheckForHint() const {
    return WordsLayout::CanCheckOneMore(currentSpecialHints_, currentCoins_, priceFactor, StatePersister::HintSuperPrice());
}

int SuperHintPopupController::GetSelectedFramesNumber() const {
    int n = 0;
    for (const EmptyFrameUIController* cell : emptyFrames_)
        if (cell && cell->CheckedForHint()) ++n;
    return n;
}

void SuperHintPopupController::SelectionChanged() {
    const int n = GetSelectedFramesNumber();
    if (n > 0 && !confirmShown_) confirmShown_ = true;
    else if (n == 0 && confirmShown_) confirmShown_ = false;
    StatePersister* sp = State();
    const WordsLayout::SuperHintPick pick = WordsLayout::PriceSuperHintPick(
        n, sp ? sp->SpecialHints() : 0, sp ? sp->AllCoins() : 0, priceFactor, StatePersister::HintSuperPrice());
    currentSpecialHints_ = pick.specialHintsLeft;
    currentCoins_ = pick.coinsLeft;
    numberPanel_ = pick.showNumberPanel;
    coinPanel_ = pick.showCoinPanel;
    ShowNumbers();
}

void SuperHintPopupController::ShowNumbers() {
    if (loom::TextMesh* coins = _coinsNumberText.Get()) coins->SetText(std::to_string(currentCoins_));
    if (loom::TextMesh* hints = _specialHintsText.Get()) hints->SetText(std::to_string(currentSpecialHints_));
}

void SuperHintPopupController::Hide() {
    if (closing_) return;
    closing_ = true;
    if (StatePersister* sp = State()) {
        if (loom::TextMesh* coins = _coinsNumberText.Get()) coins->SetText(std::to_string(sp->AllCoins()));
        if (loom::TextMesh* hints = _specialHintsText.Get()) hints->SetText(std::to_string(sp->SpecialHints()));
        coinPanel_ = sp->SpecialHints() <= 0;
        numberPanel_ = sp->SpecialHints() > 0;
    }
    confirmShown_ = false;
    // No disappear animation of its own yet: the picker closes at once.
    Closing();
}

void SuperHintPopupController::Closing() {
    if (!closing_) return;
    closing_ = false;
    Owner().SetActive(false);
}
