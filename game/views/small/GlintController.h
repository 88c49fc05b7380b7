#pragma once

#include "engine/runtime/Component.h"

namespace loom {
class SceneObject;
}

// A one-shot glint: grows from nothing in half of _timeToAnimate, holds for the other half, fades out
// over _timeToAnimate and removes itself.
class GlintController : public loom::Component {
public:
    float _timeToAnimate = 1;

    // A star glint of `size` units at `position` under parent.
    static GlintController* Create(loom::SceneObject* parent, loom::Vec2 position = {}, float size = 120);

protected:
    void Start() override;
};
