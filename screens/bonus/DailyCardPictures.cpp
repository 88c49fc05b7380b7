/*
 * Draws the number wheel of the daily bonus cards in code and turns it into a shared list of
 * sprites. Numbers asks Wheel for each position, and Wheel stamps one or two digit glyphs into a
 * blank picture. The glyphs and the sprites are made on first use and kept in function statics.
 * DigitOf reverses the numbering used by Numbers, so the two must change together.
 */
#include "screens/bonus/DailyCardPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/TextRasterizer.h"

namespace DailyCardPictures {
namespace {

// Copies a glyph picture into the strip picture at a vertical offset, keeping the higher coverage.
void Stamp(loom::AlphaImage& into, const loom::TextPicture& glyph, int offsetY) {
    const int left = (into.width - glyph.width) / 2;
    const int top = (into.height - glyph.height) / 2 + offsetY;
    for (int y = 0; y < glyph.height; ++y) {
        const int ty = top + y;
        // Rows outside the picture are skipped, as a rolling digit is partly beyond the top or
        // bottom edge.
        if (ty < 0 || ty >= into.height) continue;
        for (int x = 0; x < glyph.width; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= into.width) continue;
            const std::uint32_t a = glyph.face[static_cast<std::size_t>(y * glyph.width + x)] >> 24;
            std::uint32_t& p = into.pixels[static_cast<std::size_t>(ty * into.width + tx)];
            // Coverage sits in the top eight bits. The colour stays white, so a tint gives the
            // final colour.
            if (a > (p >> 24)) p = (a << 24) | 0x00FFFFFFu;
        }
    }
}

const loom::TextPicture& Glyph(int digit) {
    static const std::vector<loom::TextPicture> glyphs = [] {
        std::vector<loom::TextPicture> out;
        loom::TextStyle style;
        style.pixelSize = 170;
        style.bold = true;
        style.align = loom::TextAlign::Center;
        for (int d = 0; d < 10; ++d) {
            const std::string text(1, static_cast<char>('0' + d));
            out.push_back(loom::TextRasterizer::Render(loom::TextRasterizer::Layout(text, style), style));
        }
        return out;
    }();
    // Unchecked index: the digit must be 0 to 9, which Wheel ensures with its remainders.
    return glyphs[static_cast<std::size_t>(digit)];
}

// The wheel at `position` digits: the digit floor(position) moving up and out, the next one coming in.
loom::AlphaImage Wheel(float position) {
    loom::AlphaImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.assign(static_cast<std::size_t>(kWidth * kHeight), 0x00FFFFFFu);
    const float base = std::floor(position);
    const float frac = position - base;
    // The second remainder handles positions below zero, where % gives a negative result: -1
    // becomes 9.
    const int digit = ((static_cast<int>(base) % 10) + 10) % 10;
    // At position 0.4 the shift is 112 of 280 pixels: the 0 sits 112 higher and the 1 comes in 168
    // below the centre.
    const int shift = static_cast<int>(std::lround(frac * kHeight));
    Stamp(image, Glyph(digit), -shift);
    if (shift > 0) Stamp(image, Glyph((digit + 1) % 10), kHeight - shift);
    return image;
}

}  // namespace

const std::vector<loom::SpritePtr>& Numbers() {
    static const std::vector<loom::SpritePtr> pictures = [] {
        std::vector<loom::SpritePtr> out;
        out.reserve(kPictures);
        for (int p = 0; p < kPictures; ++p) {
            // Picture 7 is at position 0.4, picture 50 at 9. Pictures 1 to 4 run from -0.8 to
            // -0.2, rolling from 9 to 0.
            const float position = p == 0 ? 0.0f : static_cast<float>(p - 5) / 5.0f;
            out.push_back(loom::Sprite::Create("daily-card-" + std::to_string(p), Wheel(position)));
        }
        return out;
    }();
    return pictures;
}

int DigitOf(int picture) {
    if (picture == 0) return 0;
    if (picture < 0 || picture >= kPictures || picture % 5 != 0) return -1;
    // Picture 5 gives 0 and picture 50 gives 9.
    return (picture / 5 - 1 + 10) % 10;
}

// A flip takes 0.0162 for three quarters of the roll, then lengthens to 0.09 with a gentle start.
loom::AnimationCurve FlipCurve() {
    loom::AnimationCurve curve;
    curve.Add(0, 0.0162f, loom::Ease::Linear);
    curve.Add(0.75f, 0.0162f, loom::Ease::InQuad);
    curve.Add(1, 0.09f);
    return curve;
}

}  // namespace DailyCardPictures
