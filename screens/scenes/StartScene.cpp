/*
 * Builds the start scene after making sure the persistent objects exist.
 */
#include "engine/scene/Scene.h"
#include "screens/scenes/GameScenes.h"
#include "screens/start/StartSceneBuilder.h"

namespace GameScenes {

void BuildStartScene(loom::Scene&) {
    EnsurePersistentObjects();
    StartSceneBuilder::Build();
}

}  // namespace GameScenes
