#pragma once

namespace loom {
class SceneObject;
}  // namespace loom
class StartSceneButtonManager;

// The start scene's debug panel (debug builds only; three taps on the logo show and hide it): opens the
// daily bonus, adds coins through the state object, closes itself. Made inactive inside `popups`.
namespace DebugPanel {

constexpr int kCoinsGift = 1000;

loom::SceneObject* Build(loom::SceneObject* popups, StartSceneButtonManager* manager);

}  // namespace DebugPanel
