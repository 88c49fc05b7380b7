#pragma once

namespace loom {
class Camera;
class ObjectPool;
class SceneObject;
class ShapeRenderer;
}  // namespace loom
class CharsStackViewController;
class SuperHintPopupController;
class UIPensilHint;
class WordsViewController;

// The play scene's world space under one inactive "World" object (the scene activates it once every
// reference is bound): the camera, the grid, the letter circle with its plate, the bones' holders,
// the trail with its dot pool and the selected letters; later the super-hint picker and the hint
// pencil, which stand where the selected letters do.
namespace PlayWorldBuilder {

struct World {
    loom::SceneObject* root = nullptr;
    loom::Camera* camera = nullptr;
    WordsViewController* words = nullptr;
    loom::ShapeRenderer* plate = nullptr;  // behind the letter circle
    loom::SceneObject* bones = nullptr;
    loom::SceneObject* centralBone = nullptr;
    loom::SceneObject* trail = nullptr;
    loom::ObjectPool* dotPool = nullptr;
    CharsStackViewController* stack = nullptr;
};

World Build();

struct HintTools {
    SuperHintPopupController* picker = nullptr;  // inactive; bound to the grid
    UIPensilHint* pencil = nullptr;
};

// The picker hides `gameButtons` while it is open.
HintTools BuildHintTools(const World& world, loom::SceneObject* gameButtons);

}  // namespace PlayWorldBuilder
