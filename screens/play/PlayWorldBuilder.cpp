/*
 * Makes the play scene's world-space objects in two steps that share one World struct. Build
 * creates the root, camera, grid, letter circle, trail and letter stack and returns pointers to
 * them. BuildHintTools runs second, because the picker it makes needs the grid component from the
 * first step. Neither step activates the root; that is left to the caller.
 */
#include "screens/play/PlayWorldBuilder.h"

#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/ColorManager.h"
#include "game/views/GooLineController.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/UIPensilHint.h"
#include "game/views/WordsViewController.h"
#include "screens/play/PlaySceneBuilder.h"

using namespace loom;

namespace PlayWorldBuilder {

World Build() {
    const auto palette = ColorManager::Palette();
    World w;
    w.root = SceneObject::Create("World");
    // Switched off before the first child is made, so nothing below becomes active in the scene
    // while its fields are still being set.
    w.root->SetActive(false);
    w.camera = SceneObject::Create("Main Camera", w.root)->AddComponent<Camera>();
    w.camera->SetMain(true);
    w.camera->SetOrthographicSize(PlayScene::kOrthographicSize);
    w.camera->SetBackgroundColor(palette.lightColor);

    SceneObject* grid = SceneObject::Create("WordsView", w.root);
    grid->GetTransform().SetPosition({0, PlayScene::kGridCentreY, 0});
    w.words = grid->AddComponent<WordsViewController>();
    w.words->rectSize = {1040, 900};

    SceneObject* circle = SceneObject::Create("Circle", w.root);
    circle->GetTransform().SetPosition({0, PlayScene::kCircleCentreY, 0});
    // The plate sits on this object and both bone holders under it, so the scale reaches them too;
    // the plate's 8.9 is a size before scaling.
    circle->GetTransform().SetLocalScale({PlayScene::kCircleScale, PlayScene::kCircleScale, 1});
    w.plate = circle->AddComponent<ShapeRenderer>();
    w.plate->SetKind(ShapeKind::Ellipse);
    w.plate->SetSize({8.9f, 8.9f});
    w.plate->SetColor(palette.darkColor.WithAlpha(0.07f));
    w.plate->SetSortingLayer(0);
    w.bones = SceneObject::Create("Bones", circle);
    w.centralBone = SceneObject::Create("CentralBone", circle);
    w.trail = SceneObject::Create("GooLines", w.root);
    w.dotPool = GooLineController::CreateDotPool(w.root, 0);

    SceneObject* stack = SceneObject::Create("CharsStack", w.root);
    stack->GetTransform().SetPosition({0, PlayScene::kStackY, 0});
    w.stack = stack->AddComponent<CharsStackViewController>();
    return w;
}

HintTools BuildHintTools(const World& world, SceneObject* gameButtons) {
    HintTools tools;
    SceneObject* picker = SceneObject::Create("SuperHintPopup", world.root);
    picker->GetTransform().SetPosition({0, PlayScene::kStackY, 0});
    // Inactive before the component is added, so both references below are in place when the
    // picker first becomes active.
    picker->SetActive(false);
    tools.picker = picker->AddComponent<SuperHintPopupController>();
    tools.picker->wordsViewController = world.words;
    tools.picker->gameBtnsContainer = gameButtons;
    tools.pencil = SceneObject::Create("Pencil", world.root)->AddComponent<UIPensilHint>();
    // Grid and picker point at each other, so `world` must come from Build with its grid set.
    world.words->_superHintPopup = tools.picker;
    return tools;
}

}  // namespace PlayWorldBuilder
