#include "engine/render/Texture.h"

#include <SDL.h>

namespace loom {

Texture::Texture(SDL_Texture* texture, int width, int height) : texture_(texture), width_(width), height_(height) {}

Texture::~Texture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

Rect Sprite::Region() const {
    if (region.width > 0 && region.height > 0) return region;
    if (!texture) return {};
    return {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

}  // namespace loom
