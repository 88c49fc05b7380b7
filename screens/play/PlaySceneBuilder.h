#pragma once

namespace loom {
class Camera;
class Canvas;
class SceneObject;
}  // namespace loom
class CharsStackViewController;
class CoinsBlockUIController;
class ExtraPopupController;
class MainGameManager;
class MainSceneButtonManager;
class MainSceneColorSchemeChanger;
class ShowMessagePopupController;
class TopMenuBarController;
class VideoRewardPopupController;
class WinBGObjectsController;
class WinPopupController;
class WordsViewController;

// Builds the play scene ("MainScene") in the current scene: the camera with the grid, the selected
// letters and the letter circle in world space (9 by 16 units on a portrait screen), and over them a
// canvas of the 1080 x 1920 reference resolution with the top bar and its coins block, the level
// caption, the shuffle, hint, super-hint, ask and extra-words buttons, the fader, and the popups (win
// with its chest and background decorations, extra words, first extra word, found component, message
// banner, cheer-up and tutorial message). Everything is wired: the buttons to the play screen and the
// top bar, the scene switcher; the popups' rewards reach the coins block and the ad facade through
// PopupRewardHooks' defaults. The bars and the game buttons lie in "SafeArea", fitted to the screen's
// safe area by a CanvasLayoutController on the canvas, which also re-fits the world camera.
struct PlayScene {
    // World layout (the camera's orthographic size is 8: 16 units high).
    static constexpr float kOrthographicSize = 8;
    static constexpr float kGridCentreY = 3.0f;
    static constexpr float kStackY = -1.35f;
    static constexpr float kCircleCentreY = -4.9f;
    static constexpr float kCircleScale = 0.62f;

    loom::Camera* camera = nullptr;
    loom::Canvas* canvas = nullptr;
    MainGameManager* game = nullptr;
    MainSceneButtonManager* buttons = nullptr;
    WordsViewController* words = nullptr;
    CharsStackViewController* stack = nullptr;
    TopMenuBarController* topBar = nullptr;
    CoinsBlockUIController* coins = nullptr;
    WinPopupController* win = nullptr;
    WinBGObjectsController* winBackground = nullptr;
    ExtraPopupController* extra = nullptr;
    ShowMessagePopupController* message = nullptr;
    MainSceneColorSchemeChanger* colors = nullptr;
    loom::SceneObject* shuffleButton = nullptr;
    loom::SceneObject* hintButton = nullptr;
    loom::SceneObject* superHintButton = nullptr;
    loom::SceneObject* extraButton = nullptr;
    loom::SceneObject* backButton = nullptr;
    loom::SceneObject* popupsTop = nullptr;

    // The world camera for a screen of `aspect` (width over height): a screen narrower than 9:16 sees
    // more height so the 9 units of width stay in view, with the camera raised so the bottom edge
    // stays 8 units below the world's centre.
    struct CameraFit {
        float orthographicSize;
        float centreY;
    };
    static CameraFit FitCamera(float aspect);

    static PlayScene Build();
};
