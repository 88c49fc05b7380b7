/*
 * Computes antialiased white shapes pixel by pixel and returns them as images that the caller
 * owns. Discs, rings and rounded corners share one routine that turns the distance to an edge into
 * alpha, while the soft dot uses a smooth falloff and the star counts sample points inside a
 * polygon. Pixels are sampled at their centres, hence the 0.5 offsets. No state is kept between
 * calls.
 */
#include "engine/render/ShapeRasterizer.h"

#include <algorithm>
#include <cmath>

namespace loom::ShapeRasterizer {
namespace {

// Clamps and rounds, so 0.5 becomes 128 (0x80ffffff). Colour stays white even at alpha 0, so
// filtering between neighbouring pixels doesn't darken the edges.
std::uint32_t White(float alpha) {
    auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    return (a << 24) | 0x00ffffffu;
}

// Coverage of a pixel whose centre lies at signed distance `inside` from an edge (positive inside).
float Coverage(float inside) { return std::clamp(inside + 0.5f, 0.0f, 1.0f); }

AlphaImage Disc(int size, float cx, float cy, float radius, float border) {
    AlphaImage img;
    img.width = img.height = std::max(1, size);
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float dist = std::sqrt(dx * dx + dy * dy);
            float a = Coverage(radius - dist);
            // The second factor cuts out the middle. With radius 5 and border 2 the inner edge
            // lies at 3: a pixel at distance 4 stays full, one at 3 gets half and one at 2 gets
            // nothing.
            if (border > 0) a *= Coverage(dist - (radius - border));
            img.pixels[static_cast<std::size_t>(y) * img.width + x] = White(a);
        }
    }
    return img;
}

}  // namespace

AlphaImage RoundedCorner(int radius, float border) {
    radius = std::max(1, radius);
    // Radius 8 gives 17 pixels with the centre at 8.5, the middle of pixel 8, so the image is
    // symmetric about a single row and column.
    int size = 2 * radius + 1;
    return Disc(size, size / 2.0f, size / 2.0f, radius + 0.5f, border);
}

AlphaImage Circle(int diameter, float border) {
    diameter = std::max(1, diameter);
    return Disc(diameter, diameter / 2.0f, diameter / 2.0f, diameter / 2.0f, border);
}

AlphaImage SoftDot(int diameter) {
    // Supplies the sized buffer; the loop below overwrites each pixel.
    AlphaImage img = Circle(diameter, 0);
    float r = diameter / 2.0f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Falls from 1 at the centre to 0 at the rim, then is eased so both ends are flat:
            // 0.25 becomes about 0.16, while 0.5 stays 0.5.
            float u = std::clamp(1 - std::sqrt(dx * dx + dy * dy) / r, 0.0f, 1.0f);
            img.pixels[static_cast<std::size_t>(y) * img.width + x] = White(u * u * (3 - 2 * u));
        }
    return img;
}

AlphaImage Star(int size, float innerRatio) {
    AlphaImage img;
    img.width = img.height = std::max(1, size);
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
    float r = size / 2.0f, ri = r * innerRatio;
    // Ten corners, the first pointing up.
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees and steps by 36, alternating outer and inner corners. The sine is
        // subtracted below because rows count downwards.
        float ang = 3.14159265f / 2 + i * 3.14159265f / 5;
        float rr = i % 2 == 0 ? r * 0.98f : ri;
        px[i] = r + rr * std::cos(ang);
        py[i] = r - rr * std::sin(ang);
    }
    constexpr int kSub = 4;  // supersampling per axis
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    float qx = x + (sx + 0.5f) / kSub, qy = y + (sy + 0.5f) / kSub;
                    bool in = false;
                    // Even-odd test: each edge crossed to the right of the sample flips the
                    // result. The first condition also guarantees that the two corner heights
                    // differ, so the division can't be by zero.
                    for (int i = 0, j = 9; i < 10; j = i++)
                        if ((py[i] > qy) != (py[j] > qy) && qx < (px[j] - px[i]) * (qy - py[i]) / (py[j] - py[i]) + px[i])
                            in = !in;
                    hits += in;
                }
            // Alpha is the share of the 16 samples inside; 8 hits give 0.5.
            img.pixels[static_cast<std::size_t>(y) * img.width + x] = White(hits / float(kSub * kSub));
        }
    return img;
}

}  // namespace loom::ShapeRasterizer
