#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class SceneObject;
}

// Shows an element only while the game runs in English (a pun or a word that only works there):
// checked each time its object is shown.
class ValueWordDisabler : public loom::Component {
public:
    loom::Handle<loom::SceneObject> _valueTex;

protected:
    void OnEnable() override;
};
