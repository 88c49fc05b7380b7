#pragma once

// Draws a frame of every loaded scene: the world through the main camera (cleared with its background
// colour), then every canvas in sorting order with its elements in hierarchy order.

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace loom {

class Canvas;
class Graphic;
class RenderDevice;

struct InterfaceItem {
    Graphic* graphic;
    float alpha;         // product of the canvas groups above it
    bool blocksRaycasts;  // false under a group that lets the pointer through
    bool interactable;
};

struct CanvasBatch {
    Canvas* canvas;
    int sortingOrder;
    std::vector<InterfaceItem> items;  // draw order
};

// The interface in draw order (canvases by sorting order, elements in hierarchy order).
std::vector<CanvasBatch> CollectInterface();

class SceneRenderer {
public:
    void Render(RenderDevice& device);
    Color ClearColor() const;
    std::size_t LastWorldItems() const { return worldItems_; }
    std::size_t LastInterfaceItems() const { return interfaceItems_; }

    // With this on, a frame whose draw commands (textures, vertices, clear colour, size) are exactly
    // those of the frame the device still shows is not drawn again: the picture is the same, and
    // an idle window costs little. A window turns it on; headless devices draw every frame.
    void SetKeepUnchangedFrames(bool keep);
    // Whether the last Render left the device's frame as it stood (nothing to present).
    bool LastFrameKept() const { return lastKept_; }
    std::int64_t FramesKept() const { return framesKept_; }
    // The next frame is drawn whatever it holds (the window was uncovered, say).
    void Invalidate() { shownSerial_ = 0; }

private:
    // The frame's commands as bytes, compared with those of the frame shown.
    void Describe(const RenderDevice& device, bool world);

    DrawList world_, ui_;
    std::size_t worldItems_ = 0, interfaceItems_ = 0;
    bool keepUnchanged_ = false;
    bool lastKept_ = false;
    std::int64_t framesKept_ = 0;
    std::vector<unsigned char> frame_, shown_;
    std::uint64_t shownSerial_ = 0;  // the device's draw serial right after the frame shown
};

}  // namespace loom
