#pragma once

// A laid-out, rasterised piece of text kept between frames: re-laid out only when its text or style
// changes, turned into textures for the device that draws it. Interface texts and world texts share it.

#include "engine/math/Mat2x3.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace loom {

class DrawList;
class RenderDevice;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
TextAlign HorizontalOf(TextAnchor anchor);

class TextBlock {
public:
    // Re-lays out only when something changed. Sizes in pixels.
    void Update(const std::string& markup, const TextStyle& style, float wrapWidth, float boxWidth);
    const TextLayout& Layout() const { return layout_; }
    const TextStyle& Style() const { return style_; }

    // Where the picture lies in a local rectangle (local units; unitsPerPixel converts) for an anchor.
    Rect PlaceIn(Rect local, float unitsPerPixel, TextAnchor anchor) const;
    void Draw(RenderDevice& device, DrawList& list, const Mat2x3& localToScreen, Rect local, float unitsPerPixel,
              TextAnchor anchor, Color face, Color outline);
    // Link under a local point, or -1.
    int LinkAt(Vec2 localPoint, Rect local, float unitsPerPixel, TextAnchor anchor) const;
    int Rasterisations() const { return rasterisations_; }

    // Test hook: called on the main thread with the plain text of every block drawn with a visible
    // face (interface and world texts alike), until replaced; an empty function stops it.
    using DrawnTextObserver = std::function<void(const std::string& plainText)>;
    static void SetDrawnTextObserverForTesting(DrawnTextObserver observer);

private:
    std::string markup_;
    TextStyle style_;
    float wrap_ = -1, box_ = -1;
    bool laidOut_ = false, pictureDirty_ = true;
    TextLayout layout_;
    TextPicture picture_;
    TexturePtr face_, outline_;
    const RenderDevice* device_ = nullptr;
    unsigned epoch_ = 0;
    int rasterisations_ = 0;
};

}  // namespace loom
