#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Image;
class SceneObject;
}  // namespace loom

// A burst of interface sparkles (soft dots and small stars) thrown out from the element's centre,
// slowing, shrinking and fading: the particles of the popups. The start colour tints every sparkle
// of the next burst.
class SparkleBurst : public loom::Component {
public:
    std::vector<loom::Handle<loom::Image>> sparkles;
    float radiusMin = 140, radiusMax = 420;
    float lifeMin = 0.55f, lifeMax = 0.9f;
    float sizeMin = 14, sizeMax = 34;

    // A burst of `count` sparkles under `parent`.
    static SparkleBurst* Create(loom::SceneObject* parent, int count = 18);

    loom::Color StartColor() const { return startColor_; }
    void SetStartColor(loom::Color color) { startColor_ = color; }
    void Play();
    void Stop();
    int Plays() const { return plays_; }

protected:
    void OnDisable() override { Stop(); }

private:
    loom::Color startColor_ = loom::Color::White();
    int plays_ = 0;
};
