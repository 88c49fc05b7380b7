#pragma once

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace loom {
class Image;
class SceneObject;
}  // namespace loom

// The logo's drawing animation: the first picture is wiped in from the left (the material's
// "_MaskOffset" from 0 to 1 over logoAppearTime), then after logoDelay the drawing frames play, each
// for frameRate seconds. It starts once the state object has finished its start-up preparation.
class LogoScript : public loom::Component {
public:
    static constexpr const char* kMaskOffset = "_MaskOffset";

    loom::Handle<loom::Image> ink;
    std::vector<loom::SpritePtr> sprites;  // the drawing frames, at least two
    loom::MaterialPtr logoMat;
    float frameRate = 0.02f;
    float logoDelay = 1;
    float logoAppearTime = 3;
    float waitRate = 0;  // the frame wait, set when the animation starts

    // The logo (a plate with cutlery and curling steam, and the game's name) under parent.
    static LogoScript* Create(loom::SceneObject* parent);
    // The drawing frames of the procedural logo.
    static std::vector<loom::SpritePtr> DrawingFrames(int count = 10, int size = 300);

    void Appear();
    // The frame the ink shows (-1 when none of the frames).
    int ShownFrame() const;

protected:
    void Start() override;

private:
    loom::Routine WaitForStartUp();
    loom::Routine Draw(float delay);
    void ShowFrame(std::size_t index, bool nativeSize);
};
