/*
 * Recolours UI elements on first enable and, through a subscription held while enabled, on the
 * player state's scheme event. The base class keeps the subscription and refreshes the current
 * scheme; LocalObjectsColorSchemeChanger extends UpdateAllColor to paint its four lists from the
 * palette. ActivationColorChanger uses no list and picks one of two colours for its own image at
 * each enable.
 */
#include "screens/colors/ColorSchemeChanger.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"

ColorSchemeChanger::~ColorSchemeChanger() { Subscribe(false); }

void ColorSchemeChanger::Subscribe(bool on) {
    // Disabling, destruction and the destructor all unsubscribe; this test lets only the first of
    // them remove the handler.
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) StatePersister::OnNeedToChangeColorScheme.Add({this, &ColorSchemeChanger::OnSchemeEvent});
    else StatePersister::OnNeedToChangeColorScheme.Remove({this, &ColorSchemeChanger::OnSchemeEvent});
}

void ColorSchemeChanger::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
}

void ColorSchemeChanger::OnEnable() {
    Subscribe(true);
    if (!firstColoured_) {
        firstColoured_ = true;
        UpdateAllColor();
    }
}


void ColorSchemeChanger::OnDisable() { Subscribe(false); }

void ColorSchemeChanger::OnDestroy() { Subscribe(false); }

void ColorSchemeChanger::UpdateAllColor() {
    ++updates_;
    // Awake may have run before the player state was registered, so the lookup is retried here.
    if (!_sp)
        if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
    _currentSchemeSetting = ColorManager::CurrentScheme(_sp);
}

void ColorSchemeChanger::ColorImage(loom::Image* image, loom::Color color) {
    if (!image) return;
    // A tinting button drives its image's colour from its colour block and would overwrite a
    // direct change, so the normal entry is replaced and the other states keep theirs.
    if (auto* button = image->GetComponent<loom::Button>(); button && button->TintTransition()) {
        loom::ColorBlock block = button->Colors();
        block.normal = color;
        button->SetColors(block);
        return;
    }
    image->SetColor(color);
}

void ColorSchemeChanger::ColorText(loom::Text* text, loom::Color color) {
    if (text) text->SetColor(color);
}

void LocalObjectsColorSchemeChanger::UpdateAllColor() {
    ColorSchemeChanger::UpdateAllColor();
    const auto palette = ColorManager::Palette();
    // The list names describe the light scheme; in the dark one the two colours trade places, so
    // "black" texts turn light.
    if (LightShown()) ColorLists(palette.darkColor, palette.lightColor);
    else ColorLists(palette.lightColor, palette.darkColor);
}

void LocalObjectsColorSchemeChanger::ColorLists(loom::Color black, loom::Color white) {
    for (const auto& t : _textsToBeBlack) ColorText(t.Get(), black);
    for (const auto& i : _imagesToBeBlack) ColorImage(i.Get(), black);
    for (const auto& t : _textsToBeWhite) ColorText(t.Get(), white);
    for (const auto& i : _imagesToBeWhite) ColorImage(i.Get(), white);
}

void ActivationColorChanger::OnEnable() {
    auto* image = GetComponent<loom::Image>();
    if (!image) return;
    image->SetColor(ColorManager::IsLightShown() ? _lightColor : _darkColor);
}
