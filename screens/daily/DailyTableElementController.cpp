/*
 * Shows one day cell in one of three states and colours it to match. SetDailyElementState stores
 * the state, sets texts, visibility, sizes and whether the button responds, and ends by calling
 * ChangeColorTo. ChangeColorTo can also be called alone when the scheme changes, and then works
 * from the stored state. A press is passed on to the main button.
 */
#include "screens/daily/DailyTableElementController.h"

#include <string>

#include <fmt/format.h>

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/LocalizedTerms.h"
#include "game/services/TextCase.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"
#include "screens/main/MainButtonController.h"

namespace {

// Null when there is no toolbox or no persister; the cell then falls back to English and the light
// look.
StatePersister* State() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->statePersister.Get() : nullptr;
}

void SetSquare(loom::Image* image, float size) {
    if (image) image->Rect()->SetSizeDelta({size, size});
}

}  // namespace

void DailyTableElementController::SetDailyElementState(DailyElementState state, int coins, int dayNumber) {
    // Stored first because ChangeColorTo, called at the end, picks its colours from it.
    _currentState = state;
    StatePersister* sp = State();
    const TvConstants::Languages language = sp ? sp->currentLanguage : TvConstants::Languages::en;
    if (loom::Text* day = _dayNumberText.Get())
        day->SetText(fmt::format("{} {}", TextCase::ToUpper(LocalizedTerms::UI::Day(), language), dayNumber));
    if (loom::Text* reward = _rewardText.Get()) {
        reward->SetText(fmt::format("+{}", coins));
        // Brings the text's mesh up to date before the reward container is laid out again below,
        // since the new amount can have a different width.
        reward->ForceMeshUpdate();
    }
    if (loom::Image* overlay = _bgOverlay.Get()) overlay->SetEnabled(false);

    const bool passed = state == DailyElementState::Passed;
    const bool playable = state == DailyElementState::CanPlay;
    // The check mark and the reward share the same area, so exactly one of them is shown: the
    // check for a passed day, the reward otherwise.
    if (loom::SceneObject* check = _galka.Get()) check->SetActive(passed);
    if (loom::RectTransform* container = _rewardContainer.Get()) container->Owner().SetActive(!passed);
    // 298 against 290 makes today's plate stand out by 4 units on each side, well within the
    // 40-unit gap between cells.
    SetSquare(_bg.Get(), playable ? kPlayableCellSize : kCellSize);
    if (!playable) SetSquare(_bgOverlay.Get(), kCellSize);
    SetSquare(_outline.Get(), playable ? kPlayableCellSize : kCellSize);
    if (loom::Button* button = _button.Get()) button->SetInteractable(playable);

    if (loom::RectTransform* container = _rewardContainer.Get()) loom::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    ChangeColorTo(sp ? sp->GetCurrentColorScheme() : TvConstants::ColorSchemeSetting::Light);
}

void DailyTableElementController::ChangeColorTo(TvConstants::ColorSchemeSetting scheme) {
    if (scheme == TvConstants::ColorSchemeSetting::Auto) return;
    const auto palette = ColorManager::Palette();
    const bool light = scheme == TvConstants::ColorSchemeSetting::Light;
    const loom::Color foreground = light ? palette.darkColor : palette.lightColor;
    const loom::Color background = light ? palette.lightColor : palette.darkColor;
    loom::Image* bg = _bg.Get();
    loom::Text* reward = _rewardText.Get();
    loom::Text* day = _dayNumberText.Get();
    loom::Color dayColor = foreground;
    switch (_currentState) {
        // Today's cell is inverted: in the light look it has a dark plate with light texts, in the
        // dark look the reverse.
        case DailyElementState::CanPlay:
            if (bg) bg->SetColor(foreground);
            if (reward) reward->SetColor(background);
            dayColor = background;
            break;
        case DailyElementState::NextDays:
            if (bg) bg->SetColor(background);
            if (reward) reward->SetColor(foreground);
            break;
        // The reward's colour is left alone here because its container is hidden for a passed day.
        // The day number keeps the foreground colour.
        case DailyElementState::Passed:
            if (bg) bg->SetColor(light ? palette.grayColorLight : palette.grayColorDark);
            break;
    }
    if (day) day->SetColor(dayColor);
    if (loom::Image* outline = _outline.Get()) {
        outline->SetColor(light ? palette.disabledColor : palette.grayColorDark);
        outline->SetEnabled(_currentState == DailyElementState::NextDays);
    }
    if (loom::SceneObject* check = _galka.Get()) {
        // Both images and texts are covered, so the mark can be built from shapes or from a glyph.
        for (loom::Image* stroke : check->GetComponentsInChildren<loom::Image>(true)) stroke->SetColor(foreground);
        for (loom::Text* glyph : check->GetComponentsInChildren<loom::Text>(true)) glyph->SetColor(foreground);
    }
}

void DailyTableElementController::PlayGame() {
    // The state is not tested here; the button is interactable just for a playable cell. Without a
    // main button the press does nothing.
    if (MainButtonController* button = MainButtonController::Instance()) button->ButtonPressed();
}
