#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Transform;
}

// Keeps a highlight material's "_BlikPos" on a moving transform each frame (read by HighlightGraphic).
class CandyTestScript : public loom::Component {
public:
    static constexpr const char* kBlikPos = "_BlikPos";

    loom::MaterialPtr candyMat;
    loom::Handle<loom::Transform> blikPos;  // the highlight's transform
    loom::Handle<loom::Transform> candyPos;

protected:
    void Update() override;
};
