#pragma once

#include "screens/play/PlayWidgets.h"

namespace loom {
class Image;
class SceneObject;
class Text;
}  // namespace loom
class MainSceneColorSchemeChanger;

// The play scene's game buttons beside the letter circle (shuffle, ask and extra words on the left;
// hint and super hint with their count badges and price pills on the right), and the fader over
// them. Presses are bound by the scene, which owns the button manager.
namespace PlayButtonsBuilder {

struct Buttons {
    loom::SceneObject* panel = nullptr;  // "GameButtons": hidden while the super-hint picker is open
    PlayWidgets::RoundButton shuffle, ask, extra, hint, super;
    loom::SceneObject* extraFullBadge = nullptr;  // shown while the extra-words box is full
    loom::Text* hintsNumber = nullptr;
    loom::Text* hintsCost = nullptr;
    loom::SceneObject* hintsBadge = nullptr;
    loom::SceneObject* hintsPrice = nullptr;
    loom::Text* superNumber = nullptr;
    loom::Text* superCost = nullptr;
    loom::SceneObject* superBadge = nullptr;
    loom::SceneObject* superPrice = nullptr;
    loom::Image* fader = nullptr;
};

// Under `canvasRoot` (a canvas of the 1080 x 1920 reference resolution); the icons and pills are
// registered with `colors`.
Buttons Build(loom::SceneObject* canvasRoot, MainSceneColorSchemeChanger* colors);

}  // namespace PlayButtonsBuilder
