/*
 * Gives popups their shared pieces: access to game state and sound, coin payouts, pictures
 * computed pixel by pixel, and small widget groups. The pictures take one path: a shade function
 * measures the signed distance from a pixel to a shape, Coverage turns that into an alpha with a
 * soft edge, Over stacks the layers, and Paint packs the result for a Sprite. Distances are in
 * pixels from the picture's centre and negative inside a shape. Nothing painted is kept between
 * calls, so each call to a picture function paints again.
 */
#include "game/views/kit/PopupKit.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/SoundManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/CoinCounter.h"

namespace PopupKit {

// Null when there is no Toolbox, so callers test the result before use, as RewardCoins does.
StatePersister* Sp() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->statePersister.Get() : nullptr;
}

SoundManager* Sound() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

// With a CoinCounter on hand the amount goes through its animation, and the early return keeps it
// from being added a second time below. Without one the coins go straight to the state, and from,
// factor and labelDelay have no effect. With neither, nothing is credited.
void RewardCoins(int amount, loom::Vec3 from, int factor, float labelDelay) {
    if (CoinCounter* block = CoinCounter::Current()) {
        block->AnimateAndReward(amount, from, factor, nullptr, false, labelDelay);
        return;
    }
    if (StatePersister* sp = Sp()) {
        sp->AddCoins(amount);
        sp->NeedToUpdateCoinsNumber();
    }
}

// ---- Pictures --------------------------------------------------------------------------------

namespace {

// Packs to 0xAARRGGBB. The clamp comes before the shift because a channel above 1 or below 0 would
// spill into its neighbours' bits; 0.5 gives 127.5, rounded to 128.
std::uint32_t Pack(loom::Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(loom::Clamp01(v) * 255.0f)); };
    return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

}  // namespace

// Colours here are not premultiplied, so each is weighted by its alpha and the sum is divided by
// the joint alpha. Two layers of alpha 0.5 give 0.75, with the top counting for two thirds and the
// bottom for one third. Two fully clear layers return early, before a division by zero.
loom::Color Over(loom::Color top, loom::Color bottom) {
    const float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return loom::Color::Clear();
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

loom::Color Covered(loom::Color c, float coverage) { return c.WithAlpha(c.a * loom::Clamp01(coverage)); }

float CircleDistance(loom::Vec2 p, loom::Vec2 centre, float radius) {
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    return std::sqrt(dx * dx + dy * dy) - radius;
}

// The hue is in turns and wraps: -0.25 becomes 0.75. The hue circle has six sectors, and f is the
// place within one; h = 0.5 with s = v = 1 gives sector 3, f = 0 and so cyan. The % 6 catches a
// tiny negative hue that rounds up to exactly 1.
loom::Color Hsv(float h, float s, float v) {
    h = h - std::floor(h);
    const float k = h * 6;
    const int i = static_cast<int>(k) % 6;
    const float f = k - std::floor(k);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

loom::Color Darker(loom::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// The blend works on alpha too, so c's own alpha is put back afterwards.
loom::Color Lighter(loom::Color c, float k) { return loom::Color::Lerp(c, loom::Color::White(), k).WithAlpha(c.a); }

// A ramp one pixel wide centred on the outline: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. Adding
// to the distance beforehand shrinks the shape by that many pixels.
float Coverage(float distance) { return loom::Clamp01(0.5f - distance); }

// The box is centred on the origin, and half includes the rounding. For half {96, 58} and radius
// 22, the point (96, 0) has qx = 22 and qy = -36, so the result is 22 + 0 - 22 = 0, on the edge;
// the centre gives -58.
float RoundedBoxDistance(loom::Vec2 p, loom::Vec2 half, float radius) {
    const float qx = std::fabs(p.x) - half.x + radius, qy = std::fabs(p.y) - half.y + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Shades at pixel centres, hence the 0.5, row by row from y = 0. Sizes below 1 become 1, so the
// image is never empty.
loom::AlphaImage Paint(int width, int height, const std::function<loom::Color(float x, float y)>& shade) {
    loom::AlphaImage image;
    image.width = std::max(width, 1);
    image.height = std::max(height, 1);
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                Pack(shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    return image;
}

loom::Color CheerColor(int level) {
    static constexpr std::uint32_t kColors[] = {0x4CAF6A, 0x2FA7A0, 0x3D8BE0, 0x8C5BD8, 0xF08A24, 0xE5485C};
    const int n = static_cast<int>(std::size(kColors));
    // Levels outside the table take the nearest end: 9 gets the sixth colour, -1 the first.
    return loom::Color::FromHex(kColors[std::clamp(level, 0, n - 1)]);
}

loom::SpritePtr BannerPicture(int level) {
    const loom::Color body = CheerColor(level);
    constexpr int kW = 200, kH = 124;
    // A band with a light top, a darker lower lip and a thin stitched seam; its middle stretches.
    auto shade = [&](float x, float y) {
        const loom::Vec2 p{x - kW / 2.0f, y - kH / 2.0f};
        const float band = RoundedBoxDistance(p, {96, 58}, 22);
        const float lip = RoundedBoxDistance(p - loom::Vec2{0, 6}, {96, 52}, 22);
        loom::Color out = Covered(Darker(body, 0.78f), Coverage(band));
        // The lightening is 0.22 up to p.y = -52, 0.11 at -7 and gone from 38 on.
        const float light = 0.22f * (1.0f - loom::Clamp01((p.y + 52) / 90.0f));
        out = Over(Covered(Lighter(body, light), Coverage(lip + 5) * Coverage(band)), out);
        const float seam = std::fabs(RoundedBoxDistance(p, {84, 46}, 14)) - 1.2f;
        // Eight pixels on, six off. Counting along x + y makes the dashes advance on both the
        // horizontal and the vertical runs of the seam.
        const float dash = std::fmod(std::fabs(x + y), 14.0f) < 8 ? 1.0f : 0.0f;
        out = Over(loom::Color(1, 1, 1, 0.45f * Coverage(seam) * dash * Coverage(band + 3)), out);
        return out;
    };
    auto sprite = loom::Sprite::Create("CheerBanner" + std::to_string(level), Paint(kW, kH, shade));
    // The 60 pixels kept at each side hold the rounded corners, leaving the middle 80 of 200 to
    // stretch.
    sprite->borderLeft = sprite->borderRight = 60;
    return sprite;
}

loom::SpritePtr BannerTailPicture() {
    constexpr int kW = 96, kH = 110;
    // The left tail in greys (tinted by the image colour): a notched end and the fold towards the band.
    auto shade = [&](float x, float y) {
        const loom::Vec2 p{x - kW / 2.0f, y - kH / 2.0f};
        float d = RoundedBoxDistance(p - loom::Vec2{4, 6}, {40, 40}, 6);
        const float notch = (-(p.x - 4) - 40) + 28 - std::fabs(p.y - 6) * 0.8f;  // the V cut on the left
        // The larger of two distances keeps only what lies inside both shapes. The notch cuts 28
        // pixels deep at p.y = 6 and narrows to nothing 35 rows to either side.
        d = std::max(d, notch);
        loom::Color out = Covered(loom::Color(0.8f, 0.8f, 0.8f, 1), Coverage(d));
        // The slanted line runs from corner (22, 16) of the small box to corner (46, 52), so half
        // of the box remains as a triangle.
        const float fold = std::max(RoundedBoxDistance(p - loom::Vec2{34, 34}, {12, 18}, 2), (p.y - 16) - (p.x - 22) * 1.5f);
        out = Over(Covered(loom::Color(0.55f, 0.55f, 0.55f, 1), Coverage(fold)), out);
        return out;
    };
    return loom::Sprite::Create("CheerBannerTail", Paint(kW, kH, shade));
}

loom::SpritePtr ConfettiPicture(int index) {
    static constexpr std::uint32_t kColors[] = {0xF25C54, 0xF7B32B, 0x4CB944, 0x2E86DE, 0xA05CE0, 0xF78FB3, 0x2FC4B2};
    const loom::Color color = loom::Color::FromHex(kColors[static_cast<std::size_t>(index) % std::size(kColors)]);
    // Index 7 gives 1 + 1 = 2, a triangle; index 21 gives 3 + 1 = 4, which the % 4 below brings
    // back to a strip. Colours at even places in the table get strips and triangles, those at odd
    // places discs and curls, and the series repeats after 28.
    const int shape = (index / static_cast<int>(std::size(kColors))) % 4 + index % 2;
    constexpr int kS = 40;
    auto shade = [&](float x, float y) {
        const loom::Vec2 p{x - kS / 2.0f, y - kS / 2.0f};
        float d = 0;
        switch (shape % 4) {
            case 0: d = RoundedBoxDistance(p, {8, 17}, 2); break;  // a strip
            case 1: d = CircleDistance(p, {0, 0}, 11); break;      // a disc
            // fabs mirrors one slanted side into two; they meet at p.y = 14, and the third side
            // lies flat at p.y = -12.
            case 2: d = std::max(std::fabs(p.x) * 0.87f + p.y * 0.5f - 7, -p.y - 12); break;  // a triangle
            default: {                                                  // a curl
                const float r = std::sqrt(p.x * p.x + p.y * p.y);
                // A ring from radius 7 to 15, cut off where p.y is below -2.
                d = std::max(std::fabs(r - 11) - 4, -p.y - 2);
                break;
            }
        }
        loom::Color c = Covered(color, Coverage(d));
        // The lit face: a little lighter on the upper half.
        if (p.y < 0) c = loom::Color(Lighter(color, 0.18f).r, Lighter(color, 0.18f).g, Lighter(color, 0.18f).b, c.a);
        return c;
    };
    return loom::Sprite::Create("Confetti" + std::to_string(index), Paint(kS, kS, shade));
}

// ---- Elements ---------------------------------------------------------------------------------

loom::Image* Cover(loom::SceneObject* parent, float alpha) {
    loom::Image* cover = loom::Widgets::CreateShape(parent, "Cover", {1080, 1920}, loom::Color(0.08f, 0.07f, 0.06f, alpha),
                                                   loom::ShapeKind::Rectangle, 0);
    cover->Rect()->SetAnchors({0, 0}, {1, 1});
    cover->Rect()->Stretch(-600, -600, -600, -600);  // past the edges of any screen shape
    return cover;
}

// Returns the panel, not the named holder: to move or hide the card together with its shadow, use
// the panel's parent.
loom::Image* Card(loom::SceneObject* parent, const std::string& name, loom::Vec2 size) {
    loom::SceneObject* holder = loom::Widgets::CreateElement(parent, name, size);
    // Twelve more in size is 6 past each side, and the corner radius grows by the same 6 to run
    // parallel to the panel's. Lowered by 14, the shadow shows 20 below the card and none above.
    loom::Image* shadow = loom::Widgets::CreateShape(holder, "Shadow", size + loom::Vec2{12, 12},
                                                    loom::Color(0, 0, 0, 0.16f), loom::ShapeKind::RoundedRectangle,
                                                    loom::Theme::kCornerLarge + 6);
    shadow->Rect()->SetAnchoredPosition({0, -14});
    shadow->SetRaycastTarget(false);
    loom::Image* panel = loom::Widgets::CreatePanel(holder, "Panel", size);
    panel->SetCornerRadius(loom::Theme::kCornerLarge);
    return panel;
}

// All measures are fractions of size, so the coin scales as a whole. At size 100 the face is 90
// wide and raised by 3, leaving 8 of the edge visible below and 2 above. Rim and shine are
// children of the face and move with it. No part is a raycast target, so the icon does not take
// touches from what lies behind.
loom::Image* CoinIcon(loom::SceneObject* parent, const std::string& name, float size) {
    // An edge a shade darker, the face a little up from it, a rim and a shine: a coin that stands
    // apart from the next one in a pile.
    loom::Image* coin = loom::Widgets::CreateShape(parent, name, {size, size}, loom::Color::FromHex(0xC98A12), loom::ShapeKind::Ellipse);
    coin->SetRaycastTarget(false);
    loom::Image* face = loom::Widgets::CreateShape(&coin->Owner(), "Face", {size * 0.9f, size * 0.9f}, loom::Theme::Light().coin,
                                                  loom::ShapeKind::Ellipse);
    face->Rect()->SetAnchoredPosition({0, size * 0.03f});
    face->SetRaycastTarget(false);
    loom::Image* rim = loom::Widgets::CreateShape(&face->Owner(), "Rim", {size * 0.62f, size * 0.62f},
                                                 loom::Color::FromHex(0xE0A526), loom::ShapeKind::Ellipse, 0, size * 0.06f);
    rim->SetRaycastTarget(false);
    loom::Image* shine = loom::Widgets::CreateShape(&face->Owner(), "Shine", {size * 0.2f, size * 0.12f}, loom::Color(1, 1, 1, 0.6f),
                                                   loom::ShapeKind::Ellipse);
    shine->Rect()->SetAnchoredPosition({-size * 0.2f, size * 0.24f});
    shine->Rect()->SetLocalRotationZ(30);
    shine->SetRaycastTarget(false);
    return coin;
}

}  // namespace PopupKit
