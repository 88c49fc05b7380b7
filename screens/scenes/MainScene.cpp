#include "engine/scene/Scene.h"
#include "screens/scenes/GameScenes.h"

namespace GameScenes {

void BuildMainScene(loom::Scene&) {
    EnsurePersistentObjects();
    PlainScene("Play", "BACK", kStartScene);
}

}  // namespace GameScenes
