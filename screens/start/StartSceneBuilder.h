#pragma once

namespace loom {
class SceneObject;
}
class StartSceneButtonManager;
class StartSceneColorSchemeChanger;

// The start scene's objects in the product's look: the top bar, the caption, the four pages in their
// pager (Daily, Missions, Home, Kitchen), the main button and the tab bar, wired to a
// StartSceneButtonManager and coloured by a StartSceneColorSchemeChanger.
//
// Names other code may look for: "MainButton" (the main button's object, with MainButtonController),
// "StartSceneButtonManager" (the controller's object), "Tabs/Daily" ... "Tabs/Kitchen" (the tab
// buttons), "Pages/DailyView" ... "Pages/KitchenView", all under "SafeArea" (the canvas's content
// fitted to the screen's safe area by a CanvasLayoutController on the canvas); popups made at run time
// go into "Popups", over the whole screen.
namespace StartSceneBuilder {

struct StartScene {
    StartSceneButtonManager* manager = nullptr;
    StartSceneColorSchemeChanger* colors = nullptr;
    loom::SceneObject* canvas = nullptr;
    loom::SceneObject* content = nullptr;  // "SafeArea": the pager, the bars, the caption, the main button
};

// Builds the scene into the active scene. The persistent managers it relies on (the colour manager,
// sounds, missions, kitchens, the tutorial light) are made first when the run has none yet.
StartScene Build();

// The persistent managers of the start scene that the run does not have yet.
void EnsureManagers();

}  // namespace StartSceneBuilder
