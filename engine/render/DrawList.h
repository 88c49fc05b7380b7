#pragma once

// A frame's draw commands: textured triangles with a sort key (layer, then order, then submission), built
// from images (optionally nine-sliced and partly filled) in any 2D affine placement.

#include "engine/math/Mat2x3.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace loom {

class Texture;

// Same layout as SDL_Vertex.
struct DrawVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;  // normalised texture coordinates
};

struct Borders {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Any() const { return left + bottom + right + top > 0; }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct FillSpec {
    FillMethod method = FillMethod::None;
    float amount = 1;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;
};

class DrawList {
public:
    struct Item {
        int layer, order;
        std::uint32_t seq;
        const Texture* texture;
        std::uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    };

    void Clear();
    // Sort key of the items added next: lower layers draw first, then lower orders.
    void SetSortKey(int layer, int order) { layer_ = layer; order_ = order; }

    // An image: the texture region `src` (pixels, top-left origin) drawn over the local rectangle `local`
    // (y up) placed on screen by `toScreen`. With borders, src borders (pixels) map to dst borders (local
    // units) and the middle stretches. `fill` keeps only part of it.
    void AddImage(const Texture* texture, Rect src, Borders srcBorders, const Mat2x3& toScreen, Rect local,
                  Borders dstBorders, Color color, const FillSpec& fill = {});
    // Raw triangles in screen pixels.
    void AddTriangles(const Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                      int indexCount);

    void Sort();
    const std::vector<Item>& Items() const { return items_; }
    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    std::size_t Size() const { return items_.size(); }

private:
    int layer_ = 0, order_ = 0;
    std::uint32_t seq_ = 0;
    std::vector<Item> items_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
};

DrawVertex MakeVertex(Vec2 p, Color c, float u, float v);

}  // namespace loom
