/*
 * Keeps text in three stages: layout, pixel picture and device textures. Update redoes the layout
 * when its inputs change and marks the picture stale; Draw rebuilds the picture and textures as
 * needed and adds them to the draw list. Draw does nothing until Update has run. Drawing and link
 * lookup both place the picture through PlaceIn, so a link is hit where it is seen as long as both
 * get the same rectangle, scale and anchor.
 */
#include "engine/render/TextBlock.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

#include <cmath>

namespace loom {

namespace {
TextBlock::DrawnTextObserver& DrawnTextObserverSlot() {
    static TextBlock::DrawnTextObserver observer;
    return observer;
}
}  // namespace

void TextBlock::SetDrawnTextObserverForTesting(DrawnTextObserver observer) { DrawnTextObserverSlot() = std::move(observer); }

TextAlign HorizontalOf(TextAnchor a) {
    // Anchors are numbered row by row in threes: MiddleRight is 5, so 5 % 3 gives column 2, the
    // right one.
    int col = static_cast<int>(a) % 3;
    return col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
}

void TextBlock::Update(const std::string& markup, const TextStyle& style, float wrapWidth, float boxWidth) {
    // Rounding before the comparison keeps tiny size changes from forcing a new layout: 200.2 and
    // 200.4 both count as 200.
    wrapWidth = std::round(wrapWidth);
    boxWidth = std::round(boxWidth);
    if (laidOut_ && markup == markup_ && style == style_ && wrapWidth == wrap_ && boxWidth == box_) return;
    markup_ = markup;
    style_ = style;
    wrap_ = wrapWidth;
    box_ = boxWidth;
    layout_ = TextRasterizer::Layout(markup_, style_, wrap_, box_);
    laidOut_ = true;
    pictureDirty_ = true;
}

Rect TextBlock::PlaceIn(Rect local, float upp, TextAnchor anchor) const {
    float w = layout_.width * upp, h = layout_.height * upp;
    // The picture includes a margin for the outline. Shifting by it lets the margin hang outside
    // the rectangle, so the letters line up with the edge rather than the outline.
    float pad = static_cast<float>(style_.outline) * upp;
    int row = static_cast<int>(anchor) / 3, col = static_cast<int>(anchor) % 3;
    // The layout is as wide as the box (when one was given), so horizontal alignment happened inside it.
    float x = col == 0 ? local.x - pad : col == 1 ? local.x + (local.width - w) / 2 : local.x + local.width - w + pad;
    // Local y points up. With a box from 0 to 100, a picture 24 high and a margin of 2, the upper
    // row gives 78: the picture's top is at 102 and the text area's at 100.
    float y = row == 0 ? local.y + local.height - h + pad : row == 1 ? local.y + (local.height - h) / 2 : local.y - pad;
    return {x, y, w, h};
}

void TextBlock::Draw(RenderDevice& device, DrawList& list, const Mat2x3& m, Rect local, float upp, TextAnchor anchor,
                     Color face, Color outline) {
    if (!laidOut_ || layout_.plainText.empty()) return;
    if (face.a > 0.001f)
        if (const DrawnTextObserver& observer = DrawnTextObserverSlot()) observer(layout_.plainText);
    // A different device or a new epoch needs new textures, but the stored picture is reused, so
    // only the upload is repeated.
    if (pictureDirty_ || device_ != &device || epoch_ != device.Epoch()) {
        if (pictureDirty_) {
            picture_ = TextRasterizer::Render(layout_, style_);
            ++rasterisations_;
        }
        AlphaImage img;
        img.width = picture_.width;
        img.height = picture_.height;
        img.pixels = picture_.face;
        face_ = device.CreateTexture(img);
        // Drops the texture of an earlier style, which would otherwise still be drawn after the
        // outline was removed.
        outline_.reset();
        if (!picture_.outline.empty()) {
            img.pixels = picture_.outline;
            outline_ = device.CreateTexture(img);
        }
        device_ = &device;
        epoch_ = device.Epoch();
        pictureDirty_ = false;
    }
    Rect r = PlaceIn(local, upp, anchor);
    // Snap to whole screen pixels when the text is not rotated or scaled unevenly: crisp glyphs.
    Mat2x3 snapped = m;
    if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f) {
        Vec2 origin = m.Apply({r.x, r.y + r.height});
        // Rounds the picture's top left corner, say (10.4, 20.7) to (10, 21), and shifts the whole
        // matrix by the difference, leaving the scale as it was.
        Vec2 fixed{std::round(origin.x), std::round(origin.y)};
        snapped = Mat2x3::Translate(fixed - origin) * m;
    }
    // The outline goes first so that the face covers its inner part.
    if (outline_ && outline.a > 0) list.AddImage(outline_.get(), {}, {}, snapped, r, {}, outline);
    if (face_) list.AddImage(face_.get(), {}, {}, snapped, r, {}, face);
}

int TextBlock::LinkAt(Vec2 p, Rect local, float upp, TextAnchor anchor) const {
    // Also keeps the division below from dividing by zero.
    if (upp <= 0) return -1;
    Rect r = PlaceIn(local, upp, anchor);
    // Picture pixels, origin top left.
    float px = (p.x - r.x) / upp, py = (r.y + r.height - p.y) / upp;
    // The boxes already include the outline margin, so the point needs no correction for it. A
    // link broken over lines has several boxes.
    for (const auto& link : layout_.links)
        for (const auto& box : link.boxes)
            if (box.Contains({px, py})) return link.index;
    return -1;
}

}  // namespace loom
