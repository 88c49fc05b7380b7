/*
 * Builds a frame from the live scene and draws it, or leaves the old pixels standing when nothing
 * changed. Render fills one draw list from the world components, if there is a main camera, and
 * another from the interface batches, then clears the device and submits the world before the
 * interface. With unchanged frames kept, both lists are first written out as bytes and compared
 * with those of the last frame drawn.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Theme.h"

#include <algorithm>

namespace loom {
namespace {

// Walks the tree depth first, an object's own graphics before its children's. Alpha and the two
// flags go down by value, so a group affects its own object and those below it, not its siblings:
// 0.5 inside 0.5 gives 0.25.
void CollectUnder(SceneObject& o, float alpha, bool blocks, bool interactable, CanvasBatch& batch,
                  std::vector<CanvasBatch>& nested, bool isBatchRoot) {
    if (!o.ActiveInHierarchy()) return;
    if (!isBatchRoot) {
        if (auto* c = o.GetComponent<Canvas>(); c && c->Enabled() && c->OverrideSorting()) {
            // A nested canvas with its own sorting is a batch of its own (its place kept before its own
            // nested ones).
            std::size_t index = nested.size();
            // The empty entry reserves the place and is filled through its index, because the
            // recursion may grow the vector and move its elements. Passing true for isBatchRoot
            // stops the same canvas from being split off again without end.
            nested.push_back({c, c->SortingOrder(), {}});
            CanvasBatch own{c, c->SortingOrder(), {}};
            CollectUnder(o, alpha, blocks, interactable, own, nested, true);
            nested[index].items = std::move(own.items);
            return;
        }
    }
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) {
        alpha *= g->Alpha();
        blocks = blocks && g->BlocksRaycasts();
        interactable = interactable && g->Interactable();
    }
    for (auto* gr : o.GetComponents<Graphic>())
        if (gr->IsActiveAndEnabled()) batch.items.push_back({gr, alpha, blocks, interactable});
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        CollectUnder(*o.Child(i), alpha, blocks, interactable, batch, nested, false);
}

}  // namespace

std::vector<CanvasBatch> CollectInterface() {
    std::vector<CanvasBatch> out;
    for (Canvas* c : SceneObject::FindComponents<Canvas>()) {
        if (!c->Enabled() || !c->IsRootCanvas()) continue;
        CanvasBatch batch{c, c->SortingOrder(), {}};
        std::vector<CanvasBatch> nested;
        CollectUnder(c->Owner(), 1, true, true, batch, nested, true);
        out.push_back(std::move(batch));
        for (auto& n : nested) out.push_back(std::move(n));
    }
    // Stability matters: batches of equal order keep the sequence found, a root ahead of its
    // nested ones, while a nested canvas of order -1 moves before a root of order 0.
    std::stable_sort(out.begin(), out.end(), [](const CanvasBatch& a, const CanvasBatch& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

Color SceneRenderer::ClearColor() const {
    if (Camera* cam = Camera::Main()) return cam->BackgroundColor();
    return Theme::Current().background;
}

void SceneRenderer::SetKeepUnchangedFrames(bool keep) {
    keepUnchanged_ = keep;
    // Zero means that no frame is on record, so the next one is drawn in full.
    shownSerial_ = 0;
}

namespace {

template <class T>
void Append(std::vector<unsigned char>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Items are written field by field, which leaves out padding bytes that could differ between equal
// items. A texture goes in by serial, as a new texture may reuse a freed one's address. Counts
// come first so that the sections cannot be confused.
void AppendList(std::vector<unsigned char>& out, const DrawList& list) {
    Append(out, list.Items().size());
    for (const DrawList::Item& item : list.Items()) {
        Append(out, item.layer);
        Append(out, item.order);
        Append(out, item.seq);
        Append(out, item.texture ? item.texture->Serial() : std::uint64_t{0});
        Append(out, item.firstVertex);
        Append(out, item.vertexCount);
        Append(out, item.firstIndex);
        Append(out, item.indexCount);
    }
    static_assert(sizeof(DrawVertex) == 20, "vertices are compared as bytes");
    Append(out, list.Vertices().size());
    const auto* vertices = reinterpret_cast<const unsigned char*>(list.Vertices().data());
    out.insert(out.end(), vertices, vertices + list.Vertices().size() * sizeof(DrawVertex));
    Append(out, list.Indices().size());
    const auto* indices = reinterpret_cast<const unsigned char*>(list.Indices().data());
    out.insert(out.end(), indices, indices + list.Indices().size() * sizeof(int));
}

}  // namespace

void SceneRenderer::Describe(const RenderDevice& device, bool world) {
    frame_.clear();
    const Color clear = ClearColor();
    Append(frame_, clear);
    Append(frame_, device.Width());
    Append(frame_, device.Height());
    Append(frame_, world);
    if (world) AppendList(frame_, world_);
    AppendList(frame_, ui_);
}

void SceneRenderer::Render(RenderDevice& device) {
    lastKept_ = false;
    // World.
    world_.Clear();
    worldItems_ = 0;
    Camera* cam = Camera::Main();
    if (cam) {
        RenderContext ctx{device, world_, cam->WorldToDrawing(), cam->PixelsPerUnit(), 1};
        for (Renderer2D* r : SceneObject::FindComponents<Renderer2D>()) {
            if (!r->IsActiveAndEnabled()) continue;
            world_.SetSortKey(r->SortingLayer(), r->OrderInLayer());
            r->Render(ctx);
            ++worldItems_;
        }
    }
    // Interface: screen pixels with y up to drawing pixels with y down.
    ui_.Clear();
    interfaceItems_ = 0;
    Mat2x3 toDrawing{1, 0, 0, -1, 0, static_cast<float>(Screen::Height())};
    int batchIndex = 0;
    for (auto& batch : CollectInterface()) {
        // The position in the sorted batches serves as the layer, so two canvases of equal sorting
        // order do not mix.
        ui_.SetSortKey(batchIndex++, 0);
        for (auto& item : batch.items) {
            RenderContext ctx{device, ui_, toDrawing, 1, item.alpha};
            item.graphic->Draw(ctx);
            ++interfaceItems_;
        }
    }
    if (keepUnchanged_) {
        Describe(device, cam != nullptr);
        // Equal bytes are not enough: the serial must also match, since any other clear, submit or
        // resize has changed the device's pixels.
        if (shownSerial_ != 0 && device.DrawSerial() == shownSerial_ && frame_ == shown_) {
            lastKept_ = true;
            ++framesKept_;
            return;
        }
    }
    device.Clear(ClearColor());
    if (cam) device.Submit(world_);
    device.Submit(ui_);
    if (keepUnchanged_) {
        // Swapping hands the old buffer to the next Describe for reuse. The serial is read after
        // the submits because they raise it.
        shown_.swap(frame_);
        shownSerial_ = device.DrawSerial();
    }
}

}  // namespace loom
