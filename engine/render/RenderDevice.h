#pragma once

// The drawing back end over SDL2's renderer. Two kinds: a window for players, and a headless device that
// draws the same frames with SDL's software renderer into a surface (no display needed), so that any frame
// can be read back, saved as PNG or JPEG and checked by tests.

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace loom {

enum class ShapeKind {
    Rectangle,         // plain rectangle
    RoundedRectangle,  // corner radius, optional outline
    Ellipse,           // a circle when square; with a border: a ring
    SoftDot,           // round dot fading to its edge
    Star,
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class RenderDevice {
public:
    // A software-rendered surface of w x h pixels. Throws std::runtime_error when SDL cannot make one.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    // A resizable window; falls back to the software renderer when no accelerated one exists. Throws
    // std::runtime_error when no window can be made.
    static std::unique_ptr<RenderDevice> CreateWindowed(const std::string& title, int width, int height);

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool IsHeadless() const { return window_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Re-reads the output size (after the window was resized); the headless surface is recreated.
    void Resize(int width, int height);
    void RefreshSize();
    SDL_Renderer* Raw() const { return renderer_; }
    SDL_Window* Window() const { return window_; }

    void Clear(Color color);
    void Submit(DrawList& list);  // sorts and draws
    void Present();               // shows the frame in the window; nothing for a headless device
    int DrawCalls() const { return drawCalls_; }
    // Counts every change to the pixels drawn (clear, submit, a new or resized target).
    std::uint64_t DrawSerial() const { return drawSerial_; }

    // The last drawn frame as ARGB8888 pixels, read back at most once per drawn frame into a buffer the
    // device keeps (a headless device hands its own surface): valid until the next draw, resize or read
    // that finds a new frame. nullptr when the renderer cannot read its pixels.
    const SDL_Surface* Frame() const;
    // A copy of the last drawn frame that stays the caller's.
    SurfacePtr Capture() const;
    Color PixelAt(int x, int y) const;
    bool SavePng(const std::filesystem::path& path) const;
    bool SaveJpeg(const std::filesystem::path& path, int quality = 90) const;

    // Textures.
    TexturePtr CreateTexture(const AlphaImage& image);
    TexturePtr CreateTexture(SDL_Surface* surface);  // any format; the surface stays the caller's
    const Texture* WhitePixel();

    // A procedural shape over `local` (y up) placed by `toScreen`: radius and border in local units.
    void AddShape(DrawList& list, ShapeKind kind, const Mat2x3& toScreen, Rect local, float cornerRadius,
                  float border, Color color, const FillSpec& fill = {});
    int CachedShapeCount() const { return static_cast<int>(shapes_.size()); }
    // Whether SDL's software renderer draws (headless, or a window without an accelerated renderer).
    // It fills rectangles many times faster than it draws triangles, so images are drawn piece by
    // piece there; an accelerated renderer gets whole batches of triangles instead.
    bool IsSoftware() const { return software_; }
    // Changes whenever textures made earlier may have become invalid (a device made anew at an old
    // address, a recreated headless surface); objects caching textures compare it.
    unsigned Epoch() const { return epoch_; }

private:
    RenderDevice() = default;
    void CreateTarget(int width, int height);
    SDL_Surface* ReadFrame() const;
    const Texture* Shape(int kind, int size, int border);
    static constexpr std::uint32_t kMaxQuadsPerItem = 9;  // a nine-sliced image
    // The batch of triangles being gathered: drawn in one call, and whether it takes the next ones
    // (consecutive items of one texture share a batch).
    void FlushBatch();
    void AppendToBatch(const Texture* texture, const DrawVertex* vertices, std::uint32_t vertexCount, const int* indices,
                       std::uint32_t indexCount);
    // Draws the item piece by piece when it is made of axis-aligned quads (drawing the batch first);
    // false, drawing nothing, when it is not.
    bool DrawAsQuads(const DrawList::Item& item, const DrawVertex* vertices, const int* indices);
    // The accelerated renderer's forms: a whole picture with clear corners as an octagon into the
    // batch, and large plain pieces as fills with the rest batched; false, drawing nothing, when the
    // item is not such.
    bool AppendWithoutClearCorners(const DrawList::Item& item, const DrawVertex* vertices);
    bool DrawWithPlainFills(const DrawList::Item& item, const DrawVertex* vertices, const int* indices);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless only
    int width_ = 0, height_ = 0;
    bool software_ = true;
    int drawCalls_ = 0;
    std::uint64_t drawSerial_ = 0;
    unsigned epoch_ = 0;
    TexturePtr white_;
    using ShapeKey = std::tuple<int, int, int>;
    std::map<ShapeKey, std::pair<TexturePtr, std::list<ShapeKey>::iterator>> shapes_;
    std::list<ShapeKey> shapeUse_;  // most recently used first
    const Texture* batchTexture_ = nullptr;
    std::vector<DrawVertex> scratchVertices_;
    std::vector<int> scratchIndices_;
    struct DirectRead;
    std::unique_ptr<DirectRead> directRead_;  // an OpenGL renderer that can read rows top down
    mutable SurfacePtr readBack_;        // windowed only
    mutable std::uint64_t readSerial_ = 0;  // the draw serial readBack_ holds
};

}  // namespace loom
