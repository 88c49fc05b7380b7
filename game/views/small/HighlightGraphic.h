#pragma once

#include "engine/ui/Graphic.h"

// A soft round highlight drawn over its rectangle at the world position its material's "_BlikPos"
// holds (x, y), clipped to nothing outside the rectangle; without the value it draws nothing.
class HighlightGraphic : public loom::Graphic {
public:
    float radius = 90;  // canvas units

    void Draw(loom::RenderContext& context) override;
    bool Raycast(loom::Vec2) const override { return false; }
};
