#pragma once

namespace loom {
class Canvas;
class SceneObject;
}  // namespace loom
class MenuController;

// Builds the side menu under `parent` (a canvas of the 1080 x 1920 reference resolution, or an element
// stretched over one): a dimmed cover and a panel from the left edge with the back button, the how-to
// pages, the settings and the contact link, in the current colour scheme and following it. The menu
// is made inactive; activating its object slides it in. `mainCanvas` gives the screen metrics and is
// handed to the help popup (the canvas above `parent` when null).
namespace MenuBuilder {

constexpr float kPanelWidth = 780;

MenuController* Build(loom::SceneObject* parent, loom::Canvas* mainCanvas = nullptr);

}  // namespace MenuBuilder
