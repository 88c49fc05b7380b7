#pragma once

// Procedural shapes rasterised on the CPU with coverage-based alpha (smooth, antialiased edges). Pixels are
// white with alpha = coverage (0xAARRGGBB); colour comes from the vertex tint when they are drawn.

#include <cstdint>
#include <vector>

namespace loom {

struct AlphaImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // ARGB8888, row-major, top row first

    std::uint8_t AlphaAt(int x, int y) const { return static_cast<std::uint8_t>(pixels[y * width + x] >> 24); }
};

namespace ShapeRasterizer {

// The corner image of a rounded shape: a disc of radius r + 0.5 in a (2r + 1)-pixel square, whose middle
// row and column stretch into the straight edges when drawn nine-sliced. border > 0 leaves a ring of that
// many pixels (an outline); 0 fills.
AlphaImage RoundedCorner(int radius, float border);
// A filled disc or ring of the given diameter.
AlphaImage Circle(int diameter, float border);
// A soft round dot that fades to its edge (particles, glows).
AlphaImage SoftDot(int diameter);
// A five-pointed star.
AlphaImage Star(int size, float innerRatio = 0.45f);

}  // namespace ShapeRasterizer
}  // namespace loom
