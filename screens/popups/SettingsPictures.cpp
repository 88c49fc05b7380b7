/*
 * Paints the flags and icons of the settings popup in code, with no picture files. A painter tells
 * the colour at a point, or that the point is clear; Paint samples it over the whole picture, and
 * the result becomes a sprite. The public functions keep their sprites in function statics, so a
 * picture is painted at the first request and shared afterwards. PaintAhead makes these requests
 * early on a background thread; a caller that arrives while a picture set is being painted waits
 * for it to be finished.
 */
#include "screens/popups/SettingsPictures.h"

#include "engine/os/Os.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace SettingsPictures {
namespace {

// One sample of a picture: a colour 0xRRGGBB, or nothing where the picture is clear.
using Sample = std::optional<std::uint32_t>;
// x to the right and y down, both in picture widths (y runs to height / width).
using Painter = std::function<Sample(float x, float y)>;

constexpr int kSamples = 3;  // per axis and pixel: the edges are smoothed over nine samples

// The pixels of rows [top, bottom).
void PaintRows(loom::AlphaImage& image, int top, int bottom, const Painter& paint) {
    const int width = image.width;
    const float w = static_cast<float>(width);
    for (int py = top; py < bottom; ++py) {
        for (int px = 0; px < width; ++px) {
            float r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit in the middle of each third of the pixel, at 1/6, 1/2 and 5/6 of
                    // its width.
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / w;
                    // Divided by the width as well, not the height, so discs stay round in
                    // pictures that are not square.
                    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / w;
                    const Sample s = paint(x, y);
                    if (!s) continue;
                    r += static_cast<float>((*s >> 16) & 0xFF);
                    g += static_cast<float>((*s >> 8) & 0xFF);
                    b += static_cast<float>(*s & 0xFF);
                    ++covered;
                }
            }
            if (covered == 0) continue;
            // The mean is taken over covered samples only; counting clear ones would darken the
            // edges.
            const auto channel = [covered](float sum) {
                return static_cast<std::uint32_t>(std::lround(sum / static_cast<float>(covered)));
            };
            // Coverage becomes the alpha: 4 covered samples of 9 give 255 * 4 / 9 = 113.
            const auto alpha = static_cast<std::uint32_t>(std::lround(255.0f * static_cast<float>(covered) / (kSamples * kSamples)));
            image.pixels[static_cast<std::size_t>(py * width + px)] =
                (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
        }
    }
}

// Painters are pure functions of the point, so bands of rows are painted on threads side by side.
loom::AlphaImage Paint(int width, int height, const Painter& paint) {
    loom::AlphaImage image;
    image.width = width;
    image.height = height;
    // White with zero alpha; pixels that no sample covers keep this value.
    image.pixels.assign(static_cast<std::size_t>(width * height), 0x00FFFFFFu);
    // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into one
    // band. Eight hardware threads give four bands.
    const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4);
    // Rounded up so no row is lost: 10 rows in 4 bands give 3 rows to a band, and the last one has
    // a single row.
    const int rows = (height + bands - 1) / bands;
    {
        // The helpers hold references to image and paint. Their destructors join at the end of
        // this block, so the picture is complete before it is returned.
        std::vector<std::jthread> helpers;
        // Rounding up can use up the rows early: 5 rows in 4 bands start at 0, 2 and 4, and a band
        // starting at 6 is not created.
        for (int band = 1; band < bands && band * rows < height; ++band) {
            helpers.emplace_back([&image, &paint, band, rows, height] {
                PaintRows(image, band * rows, std::min(height, (band + 1) * rows), paint);
            });
        }
        // The calling thread paints the first band itself.
        PaintRows(image, 0, std::min(height, rows), paint);
    }
    return image;
}

bool InDisc(float x, float y, float cx, float cy, float radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The thickness is measured inwards: radius 0.36 and thickness 0.06 cover distances from 0.30 to
// 0.36.
bool InRing(float x, float y, float cx, float cy, float radius, float thickness) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return d <= radius && d >= radius - thickness;
}

bool InBox(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Within `half` of the line through (ax, ay) and (bx, by), between its ends.
bool InBand(float x, float y, float ax, float ay, float bx, float by, float half) {
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    // Position of the nearest point along the line, 0 at the first end and 1 at the second. The
    // clamp gives the band round ends. The two ends must differ, because length2 is the divisor.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0f, 1.0f);
    const float ex = ax + t * dx - x, ey = ay + t * dy - y;
    return ex * ex + ey * ey <= half * half;
}

// A five-pointed star around (cx, cy), one point up when `angle` is 0 (radians, clockwise).
bool InStar(float x, float y, float cx, float cy, float outer, float angle = 0) {
    const float inner = outer * 0.382f;
    float px[10], py[10];
    // Ten corners 36 degrees apart, outer and inner by turns. Sine for x and minus cosine for y
    // put corner 0 straight up, as y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const float a = angle + static_cast<float>(i) * 3.14159265f / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        px[i] = cx + r * std::sin(a);
        py[i] = cy - r * std::cos(a);
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        // Counts the edges crossed by a ray to the right; an odd number means inside. The first
        // test passes only when the edge's ends lie on different sides of y, so the division never
        // meets a zero height.
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
    }
    return inside;
}

// The flag's outline: a rectangle of 3:2 with rounded corners.
constexpr float kFlagRatio = static_cast<float>(kFlagHeight) / kFlagWidth;
constexpr float kFlagCorner = 0.06f;

bool InFlag(float x, float y) {
    const float h = kFlagRatio;
    if (x < 0 || x > 1 || y < 0 || y > h) return false;
    // The nearest point of the rectangle shrunk by the corner radius. The point (0.01, 0.01) is
    // measured from (0.06, 0.06), about 0.071 away and so outside the 0.06 corner; (0.01, 0.3) is
    // only 0.05 away and inside.
    const float cx = std::clamp(x, kFlagCorner, 1 - kFlagCorner);
    const float cy = std::clamp(y, kFlagCorner, h - kFlagCorner);
    return InDisc(x, y, cx, cy, kFlagCorner);
}

// With across set the stripes lie one above the other, otherwise side by side. a and b are the
// borders as fractions of the picture: 0.25 and 0.75 make the middle stripe twice as wide as the
// outer ones.
Painter Stripes(bool across, std::uint32_t first, std::uint32_t second, std::uint32_t third, float a = 1.0f / 3,
                float b = 2.0f / 3) {
    return [=](float x, float y) -> Sample {
        if (!InFlag(x, y)) return std::nullopt;
        const float t = across ? y / kFlagRatio : x;
        return t < a ? first : (t < b ? second : third);
    };
}

Sample English(float x, float y) {
    if (!InFlag(x, y)) return std::nullopt;
    const float h = kFlagRatio;
    const float cx = 0.5f, cy = h / 2;
    // The first match wins, so narrow red comes before the wider white that edges it, and the
    // upright cross before the diagonals it covers. In the other order white would hide the red.
    if (std::abs(x - cx) <= h * 0.1f || std::abs(y - cy) <= h * 0.1f) return 0xC8102Eu;
    if (std::abs(x - cx) <= h * 0.17f || std::abs(y - cy) <= h * 0.17f) return 0xFFFFFFu;
    if (InBand(x, y, 0, 0, 1, h, h * 0.04f) || InBand(x, y, 0, h, 1, 0, h * 0.04f)) return 0xC8102Eu;
    if (InBand(x, y, 0, 0, 1, h, h * 0.1f) || InBand(x, y, 0, h, 1, 0, h * 0.1f)) return 0xFFFFFFu;
    return 0x012169u;
}

Sample Portuguese(float x, float y) {
    if (!InFlag(x, y)) return std::nullopt;
    const float h = kFlagRatio;
    const float cx = 0.4f, cy = h / 2;
    // Between this disc, ending at 0.13 of the height, and the ring, starting at 0.16, the field
    // shows through.
    if (InDisc(x, y, cx, cy, h * 0.13f)) return InDisc(x, y, cx, cy, h * 0.08f) ? 0xFFFFFFu : 0xDA291Cu;
    if (InRing(x, y, cx, cy, h * 0.22f, h * 0.06f)) return 0xFFE900u;
    return x < 0.4f ? 0x046A38u : 0xDA291Cu;
}

Sample Turkish(float x, float y) {
    if (!InFlag(x, y)) return std::nullopt;
    const float h = kFlagRatio;
    const float cy = h / 2;
    // A disc with a smaller one cut out. The cut is shifted to the right and reaches past the
    // larger disc there, so the crescent opens towards the star.
    const bool crescent = InDisc(x, y, 0.36f, cy, h * 0.25f) && !InDisc(x, y, 0.4f, cy, h * 0.2f);
    if (crescent || InStar(x, y, 0.55f, cy, h * 0.12f, -0.3f)) return 0xFFFFFFu;
    return 0xE30A17u;
}

Sample Swedish(float x, float y) {
    if (!InFlag(x, y)) return std::nullopt;
    const float h = kFlagRatio;
    // The cross off centre towards the hoist: 5-2-9 along, 4-2-4 across.
    const bool upright = x >= 5.0f / 16 && x <= 7.0f / 16;
    const bool across = y >= h * 0.4f && y <= h * 0.6f;
    return upright || across ? 0xFECC02u : 0x006AA7u;
}

// ---- Icons: white, drawn in a square of side 1 ------------------------------------------------

constexpr std::uint32_t kWhite = 0xFFFFFFu;

Sample Note(float x, float y) {
    const bool heads = InDisc(x, y, 0.32f, 0.74f, 0.11f) || InDisc(x, y, 0.7f, 0.66f, 0.11f);
    // The stems end level with the centres of the heads, and the beam runs between the stems'
    // middle lines, so the parts overlap without gaps.
    const bool stems = InBox(x, y, 0.39f, 0.22f, 0.45f, 0.74f) || InBox(x, y, 0.77f, 0.14f, 0.83f, 0.66f);
    const bool beam = InBand(x, y, 0.42f, 0.25f, 0.8f, 0.17f, 0.06f);
    return heads || stems || beam ? Sample(kWhite) : std::nullopt;
}

Sample Speaker(float x, float y) {
    // The cone below starts at this box's half height of 0.12 and grows to 0.12 + 0.22 * 0.95,
    // about 0.33, at its right edge.
    const bool box = InBox(x, y, 0.14f, 0.38f, 0.3f, 0.62f);
    // The cone widens from the box to the right.
    const bool cone = x >= 0.3f && x <= 0.52f && std::abs(y - 0.5f) <= 0.12f + (x - 0.3f) * 0.95f;
    return box || cone ? Sample(kWhite) : std::nullopt;
}

Sample Waves(float x, float y) {
    if (x < 0.58f) return std::nullopt;
    const bool near = InRing(x, y, 0.5f, 0.5f, 0.2f, 0.06f);
    const bool far = InRing(x, y, 0.5f, 0.5f, 0.34f, 0.06f);
    // Keeps only the part of the rings within about 50 degrees above and below the horizontal,
    // which leaves two arcs.
    return (near || far) && std::abs(y - 0.5f) <= (x - 0.5f) * 1.2f ? Sample(kWhite) : std::nullopt;
}

bool Slash(float x, float y) { return InBand(x, y, 0.16f, 0.16f, 0.84f, 0.84f, 0.05f); }

// An icon crossed out: the icon kept clear around the stroke, then the stroke.
Painter Crossed(Painter icon) {
    return [icon](float x, float y) -> Sample {
        // The stroke has to be tested before the clear gap, which is twice as wide and would
        // swallow it.
        if (Slash(x, y)) return kWhite;
        if (InBand(x, y, 0.16f, 0.16f, 0.84f, 0.84f, 0.1f)) return std::nullopt;
        return icon(x, y);
    };
}

Sample Sun(float x, float y) {
    if (InDisc(x, y, 0.5f, 0.5f, 0.2f)) return kWhite;
    // Eight rays 45 degrees apart. Their round ends start at 0.29 - 0.04 = 0.25 from the centre,
    // which leaves a gap of 0.05 around the disc.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        const float ax = 0.5f + 0.29f * std::cos(a), ay = 0.5f + 0.29f * std::sin(a);
        const float bx = 0.5f + 0.42f * std::cos(a), by = 0.5f + 0.42f * std::sin(a);
        if (InBand(x, y, ax, ay, bx, by, 0.04f)) return kWhite;
    }
    return std::nullopt;
}

Sample Moon(float x, float y) {
    // The second disc cuts away the upper right, leaving a crescent at the lower left.
    return InDisc(x, y, 0.5f, 0.5f, 0.36f) && !InDisc(x, y, 0.66f, 0.38f, 0.3f) ? Sample(kWhite) : std::nullopt;
}

// Half a disc filled, the other half an outline: light and dark by the hour.
Sample HalfDisc(float x, float y) {
    if (InRing(x, y, 0.5f, 0.5f, 0.36f, 0.06f)) return kWhite;
    return x <= 0.5f && InDisc(x, y, 0.5f, 0.5f, 0.36f) ? Sample(kWhite) : std::nullopt;
}

Sample Bell(float x, float y) {
    const bool dome = InDisc(x, y, 0.5f, 0.42f, 0.24f) && y <= 0.42f;
    // Starts with the dome's half width of 0.24 and widens to 0.24 + 0.28 * 0.35, about 0.34, at
    // the bottom.
    const bool body = y >= 0.42f && y <= 0.7f && std::abs(x - 0.5f) <= 0.24f + (y - 0.42f) * 0.35f;
    const bool rim = InBox(x, y, 0.18f, 0.68f, 0.82f, 0.74f);
    const bool knob = InDisc(x, y, 0.5f, 0.16f, 0.05f);
    const bool clapper = InDisc(x, y, 0.5f, 0.81f, 0.07f);
    return dome || body || rim || knob || clapper ? Sample(kWhite) : std::nullopt;
}

loom::SpritePtr Icon(const std::string& name, const Painter& paint) {
    return loom::Sprite::Create("settings-" + name, Paint(kIconSize, kIconSize, paint));
}

}  // namespace

const std::array<loom::SpritePtr, TvConstants::kLanguagesCount>& Flags() {
    static const std::array<loom::SpritePtr, TvConstants::kLanguagesCount> flags = [] {
        // The order must follow TvConstants::Languages: the same index picks the painter here, the
        // sprite's name below and the flag in the settings popup.
        const Painter painters[TvConstants::kLanguagesCount] = {
            English,
            Stripes(true, 0xFFFFFF, 0x0039A6, 0xD52B1E),
            Stripes(true, 0xAA151B, 0xF1BF00, 0xAA151B, 0.25f, 0.75f),
            Stripes(false, 0x009246, 0xFFFFFF, 0xCE2B37),
            Portuguese,
            Stripes(true, 0x000000, 0xDD0000, 0xFFCE00),
            Stripes(false, 0x002395, 0xFFFFFF, 0xED2939),
            Turkish,
            Stripes(true, 0xAE1C28, 0xFFFFFF, 0x21468B),
            Swedish,
        };
        std::array<loom::SpritePtr, TvConstants::kLanguagesCount> out;
        for (int i = 0; i < TvConstants::kLanguagesCount; ++i) {
            const std::string name = TvConstants::LanguageName(static_cast<TvConstants::Languages>(i));
            out[static_cast<std::size_t>(i)] = loom::Sprite::Create("flag-" + name, Paint(kFlagWidth, kFlagHeight, painters[i]));
        }
        return out;
    }();
    return flags;
}

const std::array<loom::SpritePtr, kSwitchSprites>& Switches() {
    static const std::array<loom::SpritePtr, kSwitchSprites> icons = [] {
        const Painter sound = [](float x, float y) -> Sample {
            // The waves belong to the switched-on picture only; the crossed-out one is made from
            // the bare speaker.
            if (Sample s = Speaker(x, y)) return s;
            return Waves(x, y);
        };
        // The settings popup picks these by position, so a change of order must be made there too.
        return std::array<loom::SpritePtr, kSwitchSprites>{
            Icon("music-on", Note),       Icon("music-off", Crossed(Note)), Icon("sound-on", sound),
            Icon("sound-off", Crossed(Speaker)), Icon("light", Sun),       Icon("dark", Moon),
            Icon("automatic", HalfDisc),
        };
    }();
    return icons;
}

const loom::SpritePtr& BellOn() {
    static const loom::SpritePtr bell = Icon("bell-on", Bell);
    return bell;
}

const loom::SpritePtr& BellOff() {
    static const loom::SpritePtr bell = Icon("bell-off", Crossed(Bell));
    return bell;
}

void PaintAhead() {
    static std::once_flag once;
    // Later calls start no second thread.
    std::call_once(once, [] {
        // Joined at exit, after the pictures it made are gone.
        static std::jthread painter([] {
            loom::Os::LowerThisThreadPriority();  // nobody waits for them before the popup opens
            // The returned sprites are ignored; the calls are made to fill the function statics.
            Flags();
            Switches();
            BellOn();
            BellOff();
        });
    });
}

}  // namespace SettingsPictures
