#include "engine/scene/Scene.h"
#include "screens/scenes/GameScenes.h"

namespace GameScenes {

void BuildStartScene(loom::Scene&) {
    EnsurePersistentObjects();
    PlainScene("Start", "PLAY", kMainScene)->GetComponent<PlainSceneController>()->showTime = 2.0f;
}

}  // namespace GameScenes
