/*
 * Fills the Daily page from the player's current day and the canPlay flag. UpdateCells gives each
 * cell its state, coins and number, while UpdateDateNumberAndTimer rewrites the header for the
 * seconds it is given. Both read canPlay, so it must be set before they run. Days are counted from
 * zero inside and shown from one. While enabled, the page also listens for scheme changes and
 * recolours its cells.
 */
#include "screens/daily/DailyViewController.h"

#include <string>

#include <fmt/format.h>

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/TvConstants.h"
#include "game/services/Localization.h"
#include "game/services/LocalizedTerms.h"
#include "game/services/TextCase.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

DailyViewController::ElementState DailyViewController::CellState(int index, int today, bool canPlay) {
    // With ten cells and today = 13, todayIndex is 3: cells 0 to 2 are Passed, 4 to 9 are
    // NextDays, and cell 3 is CanPlay. Once canPlay is false, cell 3 falls through to Passed as
    // well.
    const int todayIndex = today % kBlockSize;
    if (index == todayIndex && canPlay) return ElementState::CanPlay;
    if (index > todayIndex) return ElementState::NextDays;
    return ElementState::Passed;
}

void DailyViewController::Awake() {
    // The persister may still be missing here, so UpdateCells and UpdateColors look it up again
    // when it is null.
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
}

void DailyViewController::OnEnable() {
    Subscribe(true);
    UpdateCantPlayText();
}

void DailyViewController::OnDisable() { Subscribe(false); }

void DailyViewController::OnDestroy() { Subscribe(false); }

void DailyViewController::Subscribe(bool on) {
    // Makes repeated calls harmless: OnDestroy after OnDisable removes nothing twice, and enabling
    // again can't register a second listener.
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) StatePersister::OnNeedToChangeColorScheme.Add({this, &DailyViewController::UpdateColors});
    else StatePersister::OnNeedToChangeColorScheme.Remove({this, &DailyViewController::UpdateColors});
}

int DailyViewController::Today() const {
    const int day = _sp ? _sp->CurrentDailyPuzzleDayNumber() : 0;
    // Keeps the day at zero or above; a negative one would give CellState a negative remainder and
    // break its comparisons.
    return day < 0 ? 0 : day;
}

void DailyViewController::UpdateCantPlayText() {
    loom::Text* text = _cantPlayText.Get();
    if (!text) return;
    // The line names tomorrow's bonus, hence the day after Today().
    const int bonus = _sp ? _sp->GetDailyReward(Today() + 1) : 0;
    text->SetText(Localization::ReplaceParameter(Localization::GetTranslation(_cantPlayTerm), kBonusParameter,
                                                 std::to_string(bonus)));
}

void DailyViewController::UpdatePlayButtonState() {
    // The line about tomorrow is shown just while today's puzzle can't be played.
    if (loom::Text* text = _cantPlayText.Get()) text->Owner().SetActive(!canPlay);
}

void DailyViewController::UpdateCells() {
    if (!_sp)
        if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
    UpdateCantPlayText();
    UpdatePlayButtonState();
    const int today = Today();
    for (std::size_t i = 0; i < _dailyTableElementControllers.size(); ++i) {
        DailyTableElementController* cell = _dailyTableElementControllers[i].Get();
        if (!cell) continue;
        const int index = static_cast<int>(i);
        const int day = CellDay(index, today);
        const int coins = _sp ? _sp->GetDailyReward(day) : 0;
        // The reward is looked up by the zero-based day, while the label gets day + 1. This call
        // also recolours the cell, so a scheme change missed while the page was disabled is caught
        // up at the next update.
        cell->SetDailyElementState(CellState(index, today, canPlay), coins, day + 1);
    }
    if (loom::RectTransform* table = _table.Get()) loom::LayoutRebuilder::ForceRebuildLayoutImmediate(table);
}

void DailyViewController::UpdateDateNumberAndTimer(int seconds) {
    const TvConstants::Languages language = _sp ? _sp->currentLanguage : TvConstants::Languages::en;
    const auto upper = [language](const std::string& term) { return TextCase::ToUpper(term, language); };
    const std::string time = TvConstants::ConvertSecondsToString(seconds);
    const int today = Today();
    // For today = 13, an open puzzle shows day 14 with the time left to solve it; otherwise the
    // header announces day 15 and the time until it comes.
    if (canPlay)
        header_ = fmt::format("{} {}  {} {}", upper(LocalizedTerms::UI::Day()), today + 1, time,
                              upper(LocalizedTerms::UI::ToSolve()));
    else
        header_ = fmt::format("{} {} {} {}", upper(LocalizedTerms::UI::Day()), today + 2,
                              upper(LocalizedTerms::UI::After()), time);
    if (loom::Text* text = _dayNumberAndTimeCouter.Get()) text->SetText(header_);
}

void DailyViewController::UpdateColors() {
    if (!_sp)
        if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
    const auto scheme = _sp ? _sp->GetCurrentColorScheme() : TvConstants::ColorSchemeSetting::Light;
    // Just the cells are recoloured; their states, texts and sizes stay as the last UpdateCells
    // left them.
    for (const auto& cell : _dailyTableElementControllers)
        if (DailyTableElementController* c = cell.Get()) c->ChangeColorTo(scheme);
}
