/*
 * Repaints the play scene for the look in force. The base call settles light or dark, then two
 * palette colours are picked once, fore for the ink and back for whatever lies on it, and passed
 * to the bound objects. The grid's letters come last and get the scheme itself, since their
 * controller chooses their colours.
 */
#include "screens/colors/MainSceneColorSchemeChanger.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/views/WordsViewController.h"
#include "game/views/ColorManager.h"

void MainSceneColorSchemeChanger::UpdateAllColor() {
    // Calls the root version, not LocalObjectsColorSchemeChanger's, so the four lists are coloured
    // once, by ColorLists below.
    ColorSchemeChanger::UpdateAllColor();
    const ColorManager::Colors palette = ColorManager::Palette();
    const bool light = LightShown();
    const loom::Color fore = light ? palette.darkColor : palette.lightColor;
    const loom::Color back = light ? palette.lightColor : palette.darkColor;

    if (loom::Camera* camera = _cameraToChangeColor.Get()) camera->SetBackgroundColor(light ? palette.lightColor : kDarkBackground);
    ColorImage(_menuButtonImage.Get(), fore);
    ColorImage(_backButtonImage.Get(), fore);
    if (loom::TextMesh* stack = _charsStackView.Get()) stack->SetColor(fore);
    ColorText(_coinsNumberText.Get(), fore);
    ColorText(_lvlNumberText.Get(), fore);
    if (loom::LineRenderer* line = _lineRenderer.Get()) line->SetGradient(light ? _lightGradient : _darkGradient);
    ColorImage(_shuffleImage.Get(), fore);
    ColorImage(_askImage.Get(), fore);
    ColorImage(_extraPanelImage.Get(), fore);
    ColorImage(_hintPanelImage.Get(), fore);
    // These captions lie on panels just painted fore, so they need back to stay readable.
    ColorText(_extraPanelText.Get(), back);
    ColorText(_hintPanelText.Get(), back);
    if (loom::ShapeRenderer* plate = _circlePlate.Get()) plate->SetColor(fore.WithAlpha(kPlateAlpha));
    for (const auto& track : _tracks) ColorImage(track.Get(), fore.WithAlpha(kTrackAlpha));
    ColorLists(fore, back);
    if (WordsViewController* words = _wordsViewController.Get()) words->UpdateCharsColors(_currentSchemeSetting);
}
