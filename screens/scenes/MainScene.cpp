/*
 * Builds the play scene after making sure the persistent objects exist.
 */
#include "engine/scene/Scene.h"
#include "screens/play/PlaySceneBuilder.h"
#include "screens/scenes/GameScenes.h"

namespace GameScenes {

void BuildMainScene(loom::Scene&) {
    EnsurePersistentObjects();
    PlayScene::Build();
}

}  // namespace GameScenes
