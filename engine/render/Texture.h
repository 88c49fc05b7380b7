#pragma once

#include <cstdint>

// A texture owned by one render device, and a sprite: a picture (kept on the CPU, turned into a
// texture for whichever device draws it) with a region, a pivot, a size in world units and optional
// nine-slice borders.

#include "engine/math/Math.h"
#include "engine/render/ShapeRasterizer.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;

namespace loom {

class RenderDevice;

class Texture {
public:
    Texture(SDL_Texture* texture, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Raw() const { return texture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Unique for the process's life (an address may be reused by a later texture; this is not).
    std::uint64_t Serial() const { return serial_; }

    // Keeps what the drawing needs to know of a small picture's pixels (their alpha, and whether they
    // are white), so that a region that is wholly opaque white can be drawn as a fill of its tint and a
    // wholly clear one not at all.
    void KeepCoverage(const AlphaImage& image);
    // The alpha every pixel of [x0, x1) x [y0, y1) has, or -1 when they differ, the region is large or
    // out of the picture, or no coverage is kept. `white`: all those pixels are white.
    int UniformAlpha(int x0, int y0, int x1, int y1, bool& white) const;
    bool HasCoverage() const { return !alpha_.empty(); }
    // How far the wholly clear corners of the picture reach: every pixel (x, y) with x + y below it,
    // counted from any of the four corners, is clear. 0 when no coverage is kept.
    int ClearCornerReach() const;

private:
    int Scan(int x0, int y0, int x1, int y1, bool& white) const;

    SDL_Texture* texture_;
    int width_, height_;
    std::uint64_t serial_;
    std::vector<std::uint8_t> alpha_;  // row-major, when kept
    std::vector<bool> white_;
    // The last answer for a region larger than a few pixels: a whole picture drawn each frame asks the
    // same region every time.
    struct Answer {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int alpha = -1;
        bool white = false;
    };
    mutable Answer last_;
    mutable int cornerReach_ = -1;  // not measured yet
};
using TexturePtr = std::shared_ptr<Texture>;

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
public:
    // pixels: ARGB8888 (AlphaImage holds any colours, not only white).
    static SpritePtr Create(std::string name, AlphaImage pixels, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
    // A white disc, ring, soft dot or star of `size` pixels (tint it when drawing).
    static SpritePtr Disc(int size, float border = 0);
    static SpritePtr SoftDot(int size);
    static SpritePtr Star(int size);
    // A white rounded rectangle, nine-sliced so that it stretches to any size.
    static SpritePtr RoundedRectangle(int cornerRadius, float border = 0);

    std::string name;
    Rect region;                 // in picture pixels (top-left origin); empty: the whole picture
    Vec2 pivot{0.5f, 0.5f};      // fraction of the region (y up)
    float pixelsPerUnit = 100;   // world size = region size / pixelsPerUnit
    // Nine-slice borders in picture pixels; all 0: stretched whole.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    const AlphaImage& Pixels() const { return pixels_; }
    Rect Region() const;
    Vec2 NativeSize() const { return Region().Size(); }  // pixels (canvas units at scale 1)
    Vec2 WorldSize() const { return NativeSize() / pixelsPerUnit; }
    bool Sliced() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
    // The picture as a texture of `device`, made on first use.
    const Texture* TextureFor(RenderDevice& device) const;

private:
    AlphaImage pixels_;
    mutable TexturePtr texture_;
    mutable const RenderDevice* textureDevice_ = nullptr;
    mutable unsigned textureEpoch_ = 0;
};

}  // namespace loom
