/*
 * Keeps pictures on the CPU, turns them into device textures on demand, and records the pixel
 * facts that let drawing take shortcuts. A Sprite holds its AlphaImage and gets a Texture from a
 * device in TextureFor. KeepCoverage has to run before UniformAlpha or ClearCornerReach can find
 * anything; both then measure when asked and cache the result in the texture.
 */
#include "engine/render/Texture.h"

#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace loom {

namespace {
// fetch_add returns the old value, so the first texture gets 1; being atomic, it gives no two
// threads the same number.
std::atomic<std::uint64_t> nextTextureSerial{1};
}  // namespace

Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height), serial_(nextTextureSerial.fetch_add(1)) {}

Texture::~Texture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

namespace {
constexpr int kMaxCoveragePixels = 1 << 20;  // larger pictures are drawn by their pixels
constexpr int kMaxScannedPixels = 1 << 14;   // a region larger than this is not scanned
constexpr int kRememberedPixels = 64;        // regions larger than this keep their answer
}  // namespace

// Old answers are dropped first, so a refused picture leaves no coverage instead of stale
// coverage. A 1024 x 1024 picture is just kept, 1025 x 1024 is not.
void Texture::KeepCoverage(const AlphaImage& image) {
    alpha_.clear();
    white_.clear();
    last_ = {};
    cornerReach_ = -1;
    if (image.width != width_ || image.height != height_ || width_ * height_ > kMaxCoveragePixels) return;
    const std::size_t n = image.pixels.size();
    alpha_.resize(n);
    white_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        alpha_[i] = static_cast<std::uint8_t>(image.pixels[i] >> 24);
        white_[i] = (image.pixels[i] & 0xffffffu) == 0xffffffu;
    }
}

int Texture::ClearCornerReach() const {
    if (alpha_.empty()) return 0;
    if (cornerReach_ >= 0) return cornerReach_;
    // Above the largest possible x + y, so a wholly clear picture keeps this value. In a 4 x 4
    // picture whose one visible pixel is (1, 1), the corner distances are 2, 3, 3 and 4, and the
    // reach becomes 2.
    int reach = width_ + height_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (alpha_[static_cast<std::size_t>(y * width_ + x)] == 0) continue;
            const int left = x, right = width_ - 1 - x, top = y, bottom = height_ - 1 - y;
            reach = std::min({reach, left + top, right + top, left + bottom, right + bottom});
        }
    cornerReach_ = reach;
    return reach;
}

int Texture::UniformAlpha(int x0, int y0, int x1, int y1, bool& white) const {
    white = false;
    if (alpha_.empty() || x0 < 0 || y0 < 0 || x1 > width_ || y1 > height_ || x0 >= x1 || y0 >= y1) return -1;
    if ((x1 - x0) * (y1 - y0) > kMaxScannedPixels) return -1;
    // Regions of up to 64 pixels are cheap to scan again, and leaving them out keeps them from
    // replacing the remembered large one.
    const bool remembered = (x1 - x0) * (y1 - y0) > kRememberedPixels;
    if (remembered && last_.x0 == x0 && last_.y0 == y0 && last_.x1 == x1 && last_.y1 == y1) {
        white = last_.white;
        return last_.alpha;
    }
    const int alpha = Scan(x0, y0, x1, y1, white);
    if (remembered) last_ = {x0, y0, x1, y1, alpha, white};
    return alpha;
}

int Texture::Scan(int x0, int y0, int x1, int y1, bool& white) const {
    const std::uint8_t a = alpha_[static_cast<std::size_t>(y0) * width_ + x0];
    bool allWhite = true;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            if (alpha_[i] != a) return -1;
            allWhite = allWhite && white_[i];
        }
    white = allWhite;
    return a;
}

SpritePtr Sprite::Create(std::string name, AlphaImage pixels, float pixelsPerUnit, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->pixels_ = std::move(pixels);
    // WorldSize divides by this, so zero or less falls back to 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->pivot = pivot;
    return s;
}

SpritePtr Sprite::Disc(int size, float border) { return Create("disc", ShapeRasterizer::Circle(size, border)); }
SpritePtr Sprite::SoftDot(int size) { return Create("dot", ShapeRasterizer::SoftDot(size)); }
SpritePtr Sprite::Star(int size) { return Create("star", ShapeRasterizer::Star(size)); }

SpritePtr Sprite::RoundedRectangle(int cornerRadius, float border) {
    auto s = Create("rounded", ShapeRasterizer::RoundedCorner(cornerRadius, border));
    // At least 1, since with all four borders 0 Sliced() would be false.
    float r = static_cast<float>(std::max(1, cornerRadius));
    s->borderLeft = s->borderBottom = s->borderRight = s->borderTop = r;
    return s;
}

Rect Sprite::Region() const {
    if (region.width > 0 && region.height > 0) return region;
    return {0, 0, static_cast<float>(pixels_.width), static_cast<float>(pixels_.height)};
}

const Texture* Sprite::TextureFor(RenderDevice& device) const {
    // Only one texture is held, so drawing on two devices in turn makes a new one at each switch.
    if (!texture_ || textureDevice_ != &device || textureEpoch_ != device.Epoch()) {
        texture_ = device.CreateTexture(pixels_);
        textureDevice_ = &device;
        textureEpoch_ = device.Epoch();
    }
    return texture_.get();
}

}  // namespace loom
