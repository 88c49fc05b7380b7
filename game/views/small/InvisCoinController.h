#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Image;
class SceneObject;
}  // namespace loom

// A coin that flashes: shown at full opacity, it fades away over 0.3 s.
class InvisCoinController : public loom::Component {
public:
    static constexpr float kFadeDuration = 0.3f;

    loom::Handle<loom::Image> _coinImage;
    loom::Handle<loom::Image> _glow;  // optional light behind the coin, flashed with it

    // A coin flash of `size` units under parent, invisible until shown.
    static InvisCoinController* Create(loom::SceneObject* parent, float size = 120);

    void Show();
};
