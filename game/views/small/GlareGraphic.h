#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

// A slanted band of light over its rectangle, placed by its material's "_Offset": at -1 the band lies
// just left of the rectangle, at 2 just right of it, moving evenly between. Only the part inside the
// rectangle is drawn.
class GlareGraphic : public loom::Graphic {
public:
    static constexpr const char* kOffset = "_Offset";

    float bandWidth = 0.35f;  // fraction of the rectangle's width
    float slant = 0.35f;      // horizontal shift of the band's top against its bottom, fraction of the width

    void Draw(loom::RenderContext& context) override;
    bool Raycast(loom::Vec2) const override { return false; }

    // The band's clipped outline in local units (for tests and drawing): empty when outside.
    std::vector<loom::Vec2> BandPolygon() const;
};
