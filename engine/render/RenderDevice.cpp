#include "engine/render/RenderDevice.h"

#include "engine/render/PresentationLog.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace loom {
namespace {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
constexpr std::size_t kMaxCachedShapes = 160;
unsigned NextEpoch() {
    static unsigned epoch = 0;
    return ++epoch;
}

int QuantiseSize(int px) {
    px = std::max(1, px);
    if (px <= 64) return px;
    if (px <= 256) return (px + 3) / 4 * 4;
    return std::min(512, (px + 15) / 16 * 16);
}

}  // namespace

// OpenGL keeps its rows bottom up; SDL's read-back turns them with two more copies of the frame. Where
// the driver can write them top down itself, the frame is read straight into the kept buffer.
struct RenderDevice::DirectRead {
    using PixelStore = void(APIENTRY*)(GLenum, GLint);
    using ReadPixels = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    using GetError = GLenum(APIENTRY*)();
    PixelStore pixelStore = nullptr;
    ReadPixels readPixels = nullptr;
    GetError getError = nullptr;

    static std::unique_ptr<DirectRead> For(SDL_Window* window, const SDL_RendererInfo& info) {
        if (!info.name || std::string_view(info.name) != "opengl" || SDL_GL_GetCurrentWindow() != window ||
            !SDL_GL_ExtensionSupported("GL_MESA_pack_invert"))
            return nullptr;
        auto read = std::make_unique<DirectRead>();
        read->pixelStore = reinterpret_cast<PixelStore>(SDL_GL_GetProcAddress("glPixelStorei"));
        read->readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
        read->getError = reinterpret_cast<GetError>(SDL_GL_GetProcAddress("glGetError"));
        if (!read->pixelStore || !read->readPixels || !read->getError) return nullptr;
        return read;
    }

    // ARGB8888 rows, top down, into `surface`; false (the surface's pixels undefined) when GL refused.
    bool Into(SDL_Surface& surface) const {
        while (getError() != GL_NO_ERROR) {
        }
        pixelStore(GL_PACK_ALIGNMENT, 4);
        pixelStore(GL_PACK_ROW_LENGTH, surface.pitch / 4);
        pixelStore(GL_PACK_INVERT_MESA, GL_TRUE);
        readPixels(0, 0, surface.w, surface.h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, surface.pixels);
        pixelStore(GL_PACK_INVERT_MESA, GL_FALSE);
        pixelStore(GL_PACK_ROW_LENGTH, 0);
        return getError() == GL_NO_ERROR;
    }
};

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    if (s) SDL_FreeSurface(s);
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->CreateTarget(std::max(1, width), std::max(1, height));
    return d;
}

void RenderDevice::CreateTarget(int width, int height) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    renderer_ = nullptr;
    shapes_.clear();
    shapeUse_.clear();
    white_.reset();
    epoch_ = NextEpoch();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_) throw std::runtime_error(std::string("Render: cannot create a frame surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!renderer_) throw std::runtime_error(std::string("Render: cannot create the software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    width_ = width;
    height_ = height;
    ++drawSerial_;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("Render: cannot start video: ") + SDL_GetError());
    // With no display, read-backs are how frames leave the window: a frame buffer with an alpha
    // channel has the layout they read (without one, each read converts every pixel).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen") {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    }
    // The GL library stays loaded for the process's life once a window has loaded it, as the driver
    // keeps allocations of its own to the end: a window made again needs no new load, and leak checks
    // see what the driver still holds.
    static const bool glKept = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glKept;
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->epoch_ = NextEpoch();
    d->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window_) throw std::runtime_error(std::string("Render: cannot open a window: ") + SDL_GetError());
    // Draw calls queue up and go to the GPU together (what SDL does by default when it picks the
    // renderer; said here so that a renderer named by the environment batches too).
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer_) {
        presentation_log::Info("Render: no accelerated renderer, drawing in software");
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!d->renderer_) throw std::runtime_error(std::string("Render: cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    d->software_ = SDL_GetRendererInfo(d->renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!d->software_) d->directRead_ = DirectRead::For(d->window_, info);
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    d->RefreshSize();
    return d;
}

RenderDevice::~RenderDevice() {
    shapes_.clear();
    white_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
}

void RenderDevice::RefreshSize() {
    ++drawSerial_;
    if (window_ && renderer_) SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

void RenderDevice::Resize(int width, int height) {
    if (IsHeadless()) {
        if (width != width_ || height != height_) CreateTarget(std::max(1, width), std::max(1, height));
    } else {
        SDL_SetWindowSize(window_, width, height);
        RefreshSize();
    }
}

void RenderDevice::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(std::lround(Clamp01(c.r) * 255)),
                           static_cast<Uint8>(std::lround(Clamp01(c.g) * 255)),
                           static_cast<Uint8>(std::lround(Clamp01(c.b) * 255)),
                           static_cast<Uint8>(std::lround(Clamp01(c.a) * 255)));
    SDL_RenderClear(renderer_);
    drawCalls_ = 0;
    ++drawSerial_;
}

namespace {

constexpr float kEpsilon = 1e-3f;
bool Near(float a, float b) { return std::fabs(a - b) < kEpsilon; }

// Four vertices (as DrawList makes a quad) that span an axis-aligned rectangle, show an axis-aligned
// texture region and share one colour.
bool AxisAlignedEvenQuad(const DrawVertex* v) {
    if (!(Near(v[0].y, v[1].y) && Near(v[1].x, v[2].x) && Near(v[2].y, v[3].y) && Near(v[3].x, v[0].x))) return false;
    if (!(Near(v[0].u, v[3].u) && Near(v[1].u, v[2].u) && Near(v[0].v, v[1].v) && Near(v[2].v, v[3].v))) return false;
    for (int i = 1; i < 4; ++i)
        if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a) return false;
    return true;
}

// An axis-aligned, evenly coloured, unrotated textured quad can go through the renderer's rectangle copy,
// which the software renderer does much faster than triangles.
bool AsRectCopy(const DrawVertex* v, std::uint32_t count, const int* idx, std::uint32_t icount, const Texture* tex,
                SDL_Rect& src, SDL_FRect& dst, SDL_RendererFlip& flip) {
    if (count != 4 || icount != 6 || !tex || !AxisAlignedEvenQuad(v)) return false;
    (void)idx;
    float x0 = v[0].x, x1 = v[1].x, y0 = v[0].y, y1 = v[2].y;
    float u0 = v[0].u * tex->Width(), u1 = v[1].u * tex->Width();
    float t0 = v[0].v * tex->Height(), t1 = v[2].v * tex->Height();
    int flags = SDL_FLIP_NONE;
    if ((x1 - x0) * (u1 - u0) < 0) flags |= SDL_FLIP_HORIZONTAL;
    if ((y1 - y0) * (t1 - t0) < 0) flags |= SDL_FLIP_VERTICAL;
    flip = static_cast<SDL_RendererFlip>(flags);
    float su = std::min(u0, u1), sv = std::min(t0, t1);
    float sw = std::fabs(u1 - u0), sh = std::fabs(t1 - t0);
    // Only whole texture pixels can be copied this way.
    if (!Near(su, std::round(su)) || !Near(sv, std::round(sv)) || !Near(sw, std::round(sw)) || !Near(sh, std::round(sh))) return false;
    if (sw < 1 || sh < 1) return false;
    src = {static_cast<int>(std::lround(su)), static_cast<int>(std::lround(sv)), static_cast<int>(std::lround(sw)),
           static_cast<int>(std::lround(sh))};
    dst = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    return true;
}

// The pixels whose centres lie in [a, b): the rule the triangle path follows, so that pieces sharing an
// edge meet without a gap or an overlap.
int PixelEdge(float a) { return static_cast<int>(std::ceil(a - 0.5f)); }

// One axis-aligned, evenly coloured quad of an item (vertices v[0..3] as DrawList makes them), as a
// screen rectangle in whole pixels and the texture region it shows.
struct FlatQuad {
    SDL_Rect dst;
    float u0, v0, u1, v1;  // texture pixels; u0 < u1 and v0 < v1 are not promised
    Uint8 r, g, b, a;
};

bool AsFlatQuad(const DrawVertex* v, const Texture& tex, FlatQuad& q) {
    if (!AxisAlignedEvenQuad(v)) return false;
    const int x0 = PixelEdge(std::min(v[0].x, v[1].x)), x1 = PixelEdge(std::max(v[0].x, v[1].x));
    const int y0 = PixelEdge(std::min(v[0].y, v[2].y)), y1 = PixelEdge(std::max(v[0].y, v[2].y));
    q.dst = {x0, y0, x1 - x0, y1 - y0};
    q.u0 = v[0].u * tex.Width();
    q.u1 = v[1].u * tex.Width();
    q.v0 = v[0].v * tex.Height();
    q.v1 = v[2].v * tex.Height();
    q.r = v[0].r;
    q.g = v[0].g;
    q.b = v[0].b;
    q.a = v[0].a;
    return true;
}

}  // namespace

namespace {

// One piece of an item made of axis-aligned quads, with what the texture pixels it samples hold.
struct Piece {
    FlatQuad quad;
    float su, sv, sw, sh;  // the texture region, in texture pixels
    int alpha;             // of every pixel of that region, -1 when they differ
    bool white;            // every pixel of that region is white
};

// The pieces of an item made of at most `most` axis-aligned, evenly coloured quads over a texture
// whose coverage is kept; 0 when it is not such an item.
std::uint32_t Pieces(const DrawList::Item& it, const DrawVertex* v, const int* idx, std::uint32_t most, Piece* out) {
    if (!it.texture || !it.texture->HasCoverage() || it.vertexCount == 0 || it.vertexCount % 4 != 0 ||
        it.indexCount != it.vertexCount / 4 * 6)
        return 0;
    const std::uint32_t quads = it.vertexCount / 4;
    if (quads > most) return 0;
    for (std::uint32_t q = 0; q < quads; ++q) {
        for (int k = 0; k < 6; ++k) {
            const int i = idx[q * 6 + k] - static_cast<int>(q * 4);
            if (i < 0 || i > 3) return 0;
        }
        if (!AsFlatQuad(v + q * 4, *it.texture, out[q].quad)) return 0;
    }
    for (std::uint32_t q = 0; q < quads; ++q) {
        Piece& p = out[q];
        p.su = std::min(p.quad.u0, p.quad.u1);
        p.sv = std::min(p.quad.v0, p.quad.v1);
        p.sw = std::fabs(p.quad.u1 - p.quad.u0);
        p.sh = std::fabs(p.quad.v1 - p.quad.v0);
        const int tx0 = static_cast<int>(std::floor(p.su + kEpsilon)), ty0 = static_cast<int>(std::floor(p.sv + kEpsilon));
        const int tx1 = std::max(tx0 + 1, static_cast<int>(std::ceil(p.su + p.sw - kEpsilon)));
        const int ty1 = std::max(ty0 + 1, static_cast<int>(std::ceil(p.sv + p.sh - kEpsilon)));
        p.white = false;
        p.alpha = p.quad.dst.w > 0 && p.quad.dst.h > 0 ? it.texture->UniformAlpha(tx0, ty0, tx1, ty1, p.white) : -1;
    }
    return quads;
}

}  // namespace

// Items made of axis-aligned quads (plain and nine-sliced images) are drawn piece by piece: a piece
// over wholly clear texture pixels is skipped, one over wholly opaque white pixels is a fill of its
// tint, and the rest are rectangle copies. The software renderer fills many times faster than it
// draws triangles, and most of a panel's area is its plain middle.
bool RenderDevice::DrawAsQuads(const DrawList::Item& it, const DrawVertex* v, const int* idx) {
    Piece pieces[kMaxQuadsPerItem];
    const std::uint32_t quads = Pieces(it, v, idx, kMaxQuadsPerItem, pieces);
    if (quads == 0) return false;
    FlushBatch();
    SDL_Texture* raw = it.texture->Raw();
    for (std::uint32_t q = 0; q < quads; ++q) {
        const FlatQuad& p = pieces[q].quad;
        if (p.dst.w <= 0 || p.dst.h <= 0) continue;
        const float su = pieces[q].su, sv = pieces[q].sv, sw = pieces[q].sw, sh = pieces[q].sh;
        const bool white = pieces[q].white;
        const int alpha = pieces[q].alpha;
        if (alpha == 0 || p.a == 0) continue;
        if (alpha == 255 && white) {
            SDL_SetRenderDrawBlendMode(renderer_, p.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, p.r, p.g, p.b, p.a);
            SDL_RenderFillRect(renderer_, &p.dst);
            ++drawCalls_;
            continue;
        }
        auto whole = [](float x) { return Near(x, std::round(x)); };
        if (!whole(su) || !whole(sv) || !whole(sw) || !whole(sh) || sw < 1 || sh < 1) {
            // Part of a texture pixel: through the triangles, as the whole item would have gone.
            const DrawVertex quad[4] = {v[q * 4], v[q * 4 + 1], v[q * 4 + 2], v[q * 4 + 3]};
            const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, raw, reinterpret_cast<const SDL_Vertex*>(quad), 4, quadIndices, 6);
            ++drawCalls_;
            continue;
        }
        int flip = SDL_FLIP_NONE;
        if ((v[q * 4 + 1].x - v[q * 4].x) * (p.u1 - p.u0) < 0) flip |= SDL_FLIP_HORIZONTAL;
        if ((v[q * 4 + 2].y - v[q * 4].y) * (p.v1 - p.v0) < 0) flip |= SDL_FLIP_VERTICAL;
        const SDL_Rect src{static_cast<int>(std::lround(su)), static_cast<int>(std::lround(sv)), static_cast<int>(std::lround(sw)),
                           static_cast<int>(std::lround(sh))};
        SDL_SetTextureColorMod(raw, p.r, p.g, p.b);
        SDL_SetTextureAlphaMod(raw, p.a);
        SDL_RenderCopyEx(renderer_, raw, &src, &p.dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(raw, 255, 255, 255);
        SDL_SetTextureAlphaMod(raw, 255);
        ++drawCalls_;
    }
    return true;
}

void RenderDevice::FlushBatch() {
    if (scratchIndices_.empty()) return;
    SDL_RenderGeometry(renderer_, batchTexture_ ? batchTexture_->Raw() : nullptr,
                       reinterpret_cast<const SDL_Vertex*>(scratchVertices_.data()), static_cast<int>(scratchVertices_.size()),
                       scratchIndices_.data(), static_cast<int>(scratchIndices_.size()));
    ++drawCalls_;
    scratchVertices_.clear();
    scratchIndices_.clear();
}

void RenderDevice::AppendToBatch(const Texture* texture, const DrawVertex* v, std::uint32_t vertexCount, const int* indices,
                                 std::uint32_t indexCount) {
    // Consecutive items of one texture go in one call.
    if (texture != batchTexture_) {
        FlushBatch();
        batchTexture_ = texture;
    }
    const int base = static_cast<int>(scratchVertices_.size());
    scratchVertices_.insert(scratchVertices_.end(), v, v + vertexCount);
    for (std::uint32_t k = 0; k < indexCount; ++k) scratchIndices_.push_back(base + indices[k]);
}

void RenderDevice::Submit(DrawList& list) {
    ++drawSerial_;
    list.Sort();
    const auto& items = list.Items();
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    batchTexture_ = nullptr;
    for (const auto& it : items) {
        const DrawVertex* v = verts.data() + it.firstVertex;
        if (software_ && DrawAsQuads(it, v, idx.data() + it.firstIndex)) continue;
        if (!software_ && DrawWithPlainFills(it, v, idx.data() + it.firstIndex)) continue;
        SDL_Rect src;
        SDL_FRect dst;
        SDL_RendererFlip flip;
        if (software_ && AsRectCopy(v, it.vertexCount, idx.data() + it.firstIndex, it.indexCount, it.texture, src, dst, flip)) {
            FlushBatch();
            SDL_Texture* raw = it.texture->Raw();
            SDL_SetTextureColorMod(raw, v[0].r, v[0].g, v[0].b);
            SDL_SetTextureAlphaMod(raw, v[0].a);
            SDL_RenderCopyExF(renderer_, raw, &src, &dst, 0, nullptr, flip);
            SDL_SetTextureColorMod(raw, 255, 255, 255);
            SDL_SetTextureAlphaMod(raw, 255);
            ++drawCalls_;
            continue;
        }
        if (!software_ && AppendWithoutClearCorners(it, v)) continue;
        AppendToBatch(it.texture, v, it.vertexCount, idx.data() + it.firstIndex, it.indexCount);
    }
    FlushBatch();
    batchTexture_ = nullptr;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// A whole picture with clear corners (a disc, a dot, a round button) as an octagon that leaves them
// out: the same pixels, without shading the fifth of its square that shows nothing.
bool RenderDevice::AppendWithoutClearCorners(const DrawList::Item& it, const DrawVertex* v) {
    constexpr float kLeastArea = 2048;   // smaller ones gain too little
    constexpr int kFilterMargin = 2;     // smoothing samples a texture pixel to each side
    if (!it.texture || !it.texture->HasCoverage() || it.vertexCount != 4 || it.indexCount != 6 || !AxisAlignedEvenQuad(v))
        return false;
    const float du = v[1].u - v[0].u, dv = v[2].v - v[0].v;
    // The whole picture, in either direction.
    if (!Near(std::fabs(du), 1) || !Near(std::fabs(dv), 1) || !Near(std::min(v[0].u, v[1].u), 0) || !Near(std::min(v[0].v, v[2].v), 0))
        return false;
    const float dx = v[1].x - v[0].x, dy = v[2].y - v[0].y;
    if (std::fabs(dx * dy) < kLeastArea) return false;
    const int reach = it.texture->ClearCornerReach() - kFilterMargin;
    const float cu = static_cast<float>(reach) / static_cast<float>(it.texture->Width());
    const float cv = static_cast<float>(reach) / static_cast<float>(it.texture->Height());
    if (cu < 0.1f || cv < 0.1f || cu > 0.5f || cv > 0.5f) return false;
    // Around the square in texture fractions, cutting each corner.
    const float corners[8][2] = {{cu, 0}, {1 - cu, 0}, {1, cv}, {1, 1 - cv}, {1 - cu, 1}, {cu, 1}, {0, 1 - cv}, {0, cv}};
    DrawVertex octagon[8];
    for (int k = 0; k < 8; ++k) {
        DrawVertex& o = octagon[k];
        o = v[0];
        o.u = corners[k][0];
        o.v = corners[k][1];
        o.x = v[0].x + (o.u - v[0].u) / du * dx;
        o.y = v[0].y + (o.v - v[0].v) / dv * dy;
    }
    static constexpr int kOctagonIndices[18] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7};
    AppendToBatch(it.texture, octagon, 8, kOctagonIndices, 18);
    return true;
}

// A large piece over wholly opaque white texture pixels (a panel's plain middle) is a fill of its tint,
// which skips the texture and, for an opaque tint, the blending: a CPU-based GPU spends most of a frame
// on those per-pixel steps. The other pieces join the batch; pieces over clear pixels are skipped.
bool RenderDevice::DrawWithPlainFills(const DrawList::Item& it, const DrawVertex* v, const int* idx) {
    constexpr int kLeastFillArea = 2048;  // smaller ones cost more as a call of their own than they save
    Piece pieces[kMaxQuadsPerItem];
    const std::uint32_t quads = Pieces(it, v, idx, kMaxQuadsPerItem, pieces);
    auto plain = [&](const Piece& p) {
        return p.alpha == 255 && p.white && p.quad.a > 0 && p.quad.dst.w * p.quad.dst.h >= kLeastFillArea;
    };
    if (std::none_of(pieces, pieces + quads, plain)) return false;
    static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    for (std::uint32_t q = 0; q < quads; ++q) {
        const Piece& p = pieces[q];
        if (p.alpha == 0 || p.quad.a == 0) continue;
        const DrawVertex* quad = v + q * 4;
        if (!plain(p)) {
            AppendToBatch(it.texture, quad, 4, kQuadIndices, 6);
            continue;
        }
        FlushBatch();
        const float x0 = std::min(quad[0].x, quad[1].x), x1 = std::max(quad[0].x, quad[1].x);
        const float y0 = std::min(quad[0].y, quad[2].y), y1 = std::max(quad[0].y, quad[2].y);
        const SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawBlendMode(renderer_, p.quad.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, p.quad.r, p.quad.g, p.quad.b, p.quad.a);
        SDL_RenderFillRectF(renderer_, &rect);
        ++drawCalls_;
    }
    return true;
}

void RenderDevice::Present() {
    if (window_) SDL_RenderPresent(renderer_);
    else SDL_RenderFlush(renderer_);
}

SDL_Surface* RenderDevice::ReadFrame() const {
    SDL_RenderFlush(renderer_);
    if (target_) return target_;
    if (readBack_ && readSerial_ == drawSerial_) return readBack_.get();
    if (!readBack_ || readBack_->w != width_ || readBack_->h != height_) {
        readBack_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width_), std::max(1, height_), 32, SDL_PIXELFORMAT_ARGB8888));
        if (!readBack_) return nullptr;
    }
    // The renderer's context is current once its queue is flushed (nothing else here makes one).
    const bool direct = directRead_ && SDL_GL_GetCurrentWindow() == window_ && directRead_->Into(*readBack_);
    if (!direct && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, readBack_->pixels, readBack_->pitch) != 0) {
        readSerial_ = 0;
        return nullptr;
    }
    readSerial_ = drawSerial_;
    return readBack_.get();
}

const SDL_Surface* RenderDevice::Frame() const { return ReadFrame(); }

SurfacePtr RenderDevice::Capture() const {
    SDL_Surface* frame = ReadFrame();
    return SurfacePtr(frame ? SDL_DuplicateSurface(frame) : nullptr);
}

Color RenderDevice::PixelAt(int x, int y) const {
    const SDL_Surface* s = ReadFrame();
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return Color::Clear();
    auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    return Color::FromRgba8((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff, (p >> 24) & 0xff);
}

bool RenderDevice::SavePng(const std::filesystem::path& path) const {
    SDL_Surface* s = ReadFrame();
    if (!s || IMG_SavePNG(s, path.string().c_str()) != 0) {
        presentation_log::Error("Render: could not save " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool RenderDevice::SaveJpeg(const std::filesystem::path& path, int quality) const {
    SDL_Surface* s = ReadFrame();
    if (!s || IMG_SaveJPG(s, path.string().c_str(), std::clamp(quality, 1, 100)) != 0) {
        presentation_log::Error("Render: could not save " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

TexturePtr RenderDevice::CreateTexture(const AlphaImage& image) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width,
                                       image.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto texture = std::make_shared<Texture>(t, image.width, image.height);
    texture->KeepCoverage(image);
    return texture;
}

TexturePtr RenderDevice::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<Texture>(t, surface->w, surface->h);
}

const Texture* RenderDevice::WhitePixel() {
    if (!white_) {
        AlphaImage img;
        img.width = img.height = 4;
        img.pixels.assign(16, 0xffffffffu);
        white_ = CreateTexture(img);
    }
    return white_.get();
}

const Texture* RenderDevice::Shape(int kind, int size, int border) {
    ShapeKey key{kind, size, border};
    auto it = shapes_.find(key);
    if (it != shapes_.end()) {
        shapeUse_.splice(shapeUse_.begin(), shapeUse_, it->second.second);
        return it->second.first.get();
    }
    AlphaImage img;
    float b = border / 2.0f;  // borders are kept in half pixels
    switch (static_cast<ShapeKind>(kind)) {
        case ShapeKind::RoundedRectangle: img = ShapeRasterizer::RoundedCorner(size, b); break;
        case ShapeKind::Ellipse: img = ShapeRasterizer::Circle(size, b); break;
        case ShapeKind::SoftDot: img = ShapeRasterizer::SoftDot(size); break;
        case ShapeKind::Star: img = ShapeRasterizer::Star(size); break;
        case ShapeKind::Rectangle: return WhitePixel();
    }
    TexturePtr tex = CreateTexture(img);
    if (shapes_.size() >= kMaxCachedShapes) {
        shapes_.erase(shapeUse_.back());
        shapeUse_.pop_back();
    }
    shapeUse_.push_front(key);
    shapes_[key] = {tex, shapeUse_.begin()};
    return tex.get();
}

void RenderDevice::AddShape(DrawList& list, ShapeKind kind, const Mat2x3& m, Rect local, float radius, float border,
                            Color color, const FillSpec& fill) {
    float scale = m.UniformScale();
    if (scale <= 0) return;
    float w = std::fabs(local.width), h = std::fabs(local.height);
    switch (kind) {
        case ShapeKind::Rectangle: {
            if (border > 0) {  // an outline of four bars
                float b = std::min(border, std::min(w, h) / 2);
                Rect r = local;
                list.AddImage(WhitePixel(), {1, 1, 2, 2}, {}, m, {r.x, r.y, r.width, b}, {}, color);
                list.AddImage(WhitePixel(), {1, 1, 2, 2}, {}, m, {r.x, r.y + r.height - b, r.width, b}, {}, color);
                list.AddImage(WhitePixel(), {1, 1, 2, 2}, {}, m, {r.x, r.y + b, b, r.height - 2 * b}, {}, color);
                list.AddImage(WhitePixel(), {1, 1, 2, 2}, {}, m, {r.x + r.width - b, r.y + b, b, r.height - 2 * b}, {}, color);
                return;
            }
            list.AddImage(WhitePixel(), {1, 1, 2, 2}, {}, m, local, {}, color, fill);
            return;
        }
        case ShapeKind::RoundedRectangle: {
            float r = std::min(radius, std::min(w, h) / 2);
            if (r * scale < 0.75f) {
                AddShape(list, ShapeKind::Rectangle, m, local, 0, border, color, fill);
                return;
            }
            int rpx = std::clamp(static_cast<int>(std::lround(r * scale)), 1, 256);
            int bpx = border > 0 ? std::max(1, static_cast<int>(std::lround(border * scale * 2))) : 0;
            const Texture* tex = Shape(static_cast<int>(kind), rpx, bpx);
            float s = static_cast<float>(rpx);
            list.AddImage(tex, {0, 0, 2 * s + 1, 2 * s + 1}, {s, s, s, s}, m, local, {r, r, r, r}, color, fill);
            return;
        }
        case ShapeKind::Ellipse:
        case ShapeKind::SoftDot:
        case ShapeKind::Star: {
            int px = QuantiseSize(static_cast<int>(std::ceil(std::max(w, h) * scale)));
            int bpx = (kind == ShapeKind::Ellipse && border > 0)
                          ? std::max(1, static_cast<int>(std::lround(border * scale * 2 * px / std::max(1.0f, std::max(w, h) * scale))))
                          : 0;
            const Texture* tex = Shape(static_cast<int>(kind), px, bpx);
            list.AddImage(tex, {}, {}, m, local, {}, color, fill);
            return;
        }
    }
}

}  // namespace loom
