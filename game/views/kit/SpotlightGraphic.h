#pragma once

#include "engine/ui/Graphic.h"

// The dimming of the tutorial spotlight: covers the whole screen in its colour except a round, soft
// edged hole over its own rectangle (the hole's radius is half the rectangle's smaller side, so
// scaling the element widens the light).
class SpotlightGraphic : public loom::Graphic {
public:
    float feather = 36;  // width of the soft edge, canvas units
    int segments = 72;

    void Draw(loom::RenderContext& context) override;
    // The light lets the pointer through the hole only.
    bool Raycast(loom::Vec2 worldPoint) const override;
};
