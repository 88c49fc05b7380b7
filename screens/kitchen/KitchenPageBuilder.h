#pragma once

namespace loom {
class SceneObject;
}  // namespace loom
class KitchenViewController;
class StartSceneColorSchemeChanger;

// The Kitchen page's objects: the dish picture over its frame between two arrows, the page dots, the
// timer block with the coins cooked so far, the share button, the row of component buttons (made at
// run time from one template), the component info panel with its tail and the line that says how
// kitchens are found; wired to a KitchenViewController on `content` in one place. `colors` recolours
// the parts that follow the look.
namespace KitchenPageBuilder {

KitchenViewController* Build(loom::SceneObject* content, StartSceneColorSchemeChanger* colors);

}  // namespace KitchenPageBuilder
