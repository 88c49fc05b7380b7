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

private:
    DrawList world_, ui_;
    std::size_t worldItems_ = 0, interfaceItems_ = 0;
};

}  // namespace loom
