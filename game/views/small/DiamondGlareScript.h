#pragma once

#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

namespace loom {
class SceneObject;
}

// A glare sweeping over a picture every few seconds: drives the "_Offset" of its material (read by a
// GlareGraphic) from -1 to 2 in 1 s, every 2 s, while shown.
class DiamondGlareScript : public loom::Component {
public:
    static constexpr float kPause = 2;
    static constexpr float kSweep = 1;

    loom::MaterialPtr glareMat;

    // A glare over `picture` (an interface element): a GlareGraphic stretched over it and the script.
    static DiamondGlareScript* Create(loom::SceneObject* picture);

protected:
    void OnEnable() override;

private:
    loom::Routine Sweep();
};
