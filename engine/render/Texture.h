#pragma once

// A GPU (or software) texture owned by one render device, and a sprite: a region of a texture with a
// pivot, a size in world units and optional nine-slice borders.

#include "engine/math/Math.h"

#include <memory>
#include <string>

struct SDL_Texture;

namespace loom {

class Texture {
public:
    Texture(SDL_Texture* texture, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Raw() const { return texture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    SDL_Texture* texture_;
    int width_, height_;
};
using TexturePtr = std::shared_ptr<Texture>;

struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect region;                 // in texture pixels; empty: the whole texture
    Vec2 pivot{0.5f, 0.5f};      // fraction of the region
    float pixelsPerUnit = 100;   // world size = region size / pixelsPerUnit
    // Nine-slice borders in texture pixels (left, bottom, right, top); all 0: stretched whole.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    Rect Region() const;
    Vec2 NativeSize() const { return Region().Size(); }  // pixels (canvas units at scale 1)
    bool Sliced() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace loom
