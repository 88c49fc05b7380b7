#pragma once

#include "engine/render/Gradient.h"
#include "engine/runtime/Handle.h"
#include "screens/colors/ColorSchemeChanger.h"

namespace loom {
class Camera;
class LineRenderer;
class ShapeRenderer;
class TextMesh;
}  // namespace loom
class WordsViewController;

// The play scene's applier: the camera background, the back and menu buttons, the letter-stack text,
// the coin and level captions, the trail's gradient, the shuffle, ask, extra-words and hint panels
// with their texts, the four black/white lists, and then the grid's letters.
// What the play scene's applier colours, handed over in one MainSceneColorSchemeChanger::Bind.
struct MainSceneColorTargets {
    loom::Handle<loom::Camera> _cameraToChangeColor;
    loom::Handle<loom::TextMesh> _charsStackView;
    loom::Handle<loom::LineRenderer> _lineRenderer;
    loom::Handle<loom::Image> _backButtonImage;
    loom::Handle<loom::Image> _menuButtonImage;
    loom::Handle<loom::Text> _coinsNumberText;
    loom::Handle<loom::Text> _lvlNumberText;
    loom::Handle<loom::Image> _shuffleImage;
    loom::Handle<loom::Image> _askImage;
    loom::Handle<loom::Image> _extraPanelImage;
    loom::Handle<loom::Image> _hintPanelImage;
    loom::Handle<loom::Text> _extraPanelText;
    loom::Handle<loom::Text> _hintPanelText;
    loom::Handle<WordsViewController> _wordsViewController;
    // The plate behind the letter circle: the foreground colour, faint.
    loom::Handle<loom::ShapeRenderer> _circlePlate;
};

class MainSceneColorSchemeChanger : public LocalObjectsColorSchemeChanger, public MainSceneColorTargets {
public:
    // The camera background of the dark look (the light look takes lightColor).
    static constexpr loom::Color kDarkBackground{0.2f, 0.2f, 0.2f, 1};
    static constexpr float kPlateAlpha = 0.07f;
    // Tracks of bars (the chest bar): the foreground colour at kTrackAlpha, seen in both looks.
    std::vector<loom::Handle<loom::Image>> _tracks;
    static constexpr float kTrackAlpha = 0.25f;

    loom::Gradient _lightGradient;
    loom::Gradient _darkGradient;

    void Bind(const MainSceneColorTargets& targets) { static_cast<MainSceneColorTargets&>(*this) = targets; }

    void UpdateAllColor() override;
};
