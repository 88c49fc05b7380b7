#include "engine/render/Texture.h"

#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace loom {

namespace {
std::atomic<std::uint64_t> nextTextureSerial{1};
}  // namespace

Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height), serial_(nextTextureSerial.fetch_add(1)) {}

Texture::~Texture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

SpritePtr Sprite::Create(std::string name, AlphaImage pixels, float pixelsPerUnit, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->pixels_ = std::move(pixels);
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->pivot = pivot;
    return s;
}

SpritePtr Sprite::Disc(int size, float border) { return Create("disc", ShapeRasterizer::Circle(size, border)); }
SpritePtr Sprite::SoftDot(int size) { return Create("dot", ShapeRasterizer::SoftDot(size)); }
SpritePtr Sprite::Star(int size) { return Create("star", ShapeRasterizer::Star(size)); }

SpritePtr Sprite::RoundedRectangle(int cornerRadius, float border) {
    auto s = Create("rounded", ShapeRasterizer::RoundedCorner(cornerRadius, border));
    float r = static_cast<float>(std::max(1, cornerRadius));
    s->borderLeft = s->borderBottom = s->borderRight = s->borderTop = r;
    return s;
}

Rect Sprite::Region() const {
    if (region.width > 0 && region.height > 0) return region;
    return {0, 0, static_cast<float>(pixels_.width), static_cast<float>(pixels_.height)};
}

const Texture* Sprite::TextureFor(RenderDevice& device) const {
    if (!texture_ || textureDevice_ != &device || textureEpoch_ != device.Epoch()) {
        texture_ = device.CreateTexture(pixels_);
        textureDevice_ = &device;
        textureEpoch_ = device.Epoch();
    }
    return texture_.get();
}

}  // namespace loom
