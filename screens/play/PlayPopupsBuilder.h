#pragma once

namespace loom {
class SceneObject;
}  // namespace loom
class ExtraPopupController;
class MainSceneButtonManager;
class MainSceneColorSchemeChanger;
class WinBGObjectsController;
class WinPopupController;

// The play scene's own popups, each under `popups` (an element stretched over the 1080 x 1920
// canvas), inactive, with its texts and shapes registered with `colors`. The popups shared with other
// scenes build themselves (message toast, cheer-up, tutorial message, found component, side menu).
namespace PlayPopupsBuilder {

// The explanation of the first extra word, whose OK answers the button manager.
loom::SceneObject* BuildFirstExtraWord(loom::SceneObject* popups, MainSceneColorSchemeChanger* colors,
                                       MainSceneButtonManager* buttons);

// The extra-words box: its amount and fill, the video and share offers, and the collect button.
ExtraPopupController* BuildExtra(loom::SceneObject* popups, MainSceneColorSchemeChanger* colors);

// The win popup with its background decorations: the regular face (chest bar, full chest, claim
// offer), the daily face's reward, the next / collect / OK buttons, the share button and confetti.
struct Win {
    WinPopupController* popup = nullptr;
    WinBGObjectsController* background = nullptr;
};
Win BuildWin(loom::SceneObject* popups, MainSceneColorSchemeChanger* colors);

}  // namespace PlayPopupsBuilder
