#pragma once

// Lays out and rasterises UTF-8 text with the product font: word wrapping, line alignment, and clickable
// link regions written as <link="id">text</link> (or <link=id>) in the text. The picture is white with
// coverage alpha so that the drawing tint gives its colour; an outline comes as a second picture.

#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loom {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int pixelSize = 32;
    bool bold = false;
    float lineSpacing = 1.0f;  // times the font's line height
    TextAlign align = TextAlign::Left;
    int outline = 0;           // outline thickness in pixels (0: none)
    bool underlineLinks = true;

    bool operator==(const TextStyle&) const = default;
};

struct TextLink {
    std::string id;
    std::string text;
    int index = 0;
    std::vector<Rect> boxes;  // pixels from the picture's top-left corner, one per line it spans
};

struct TextLayout {
    struct Run {
        std::string text;
        int link = -1;
        float x = 0, width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0;
        float y = 0;  // top, pixels from the block's top
    };
    std::vector<Line> lines;
    std::vector<TextLink> links;
    float width = 0, height = 0;  // block size in pixels
    float lineHeight = 0;
    std::string plainText;        // the text without markup
};

struct TextPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> face;     // ARGB white, coverage alpha
    std::vector<std::uint32_t> outline;  // same size; empty without outline
    int padding = 0;                     // the outline's extra border on each side

    int GlyphPixels() const;             // pixels with any coverage in the face
};

namespace TextRasterizer {

// Wraps at `wrapWidth` pixels when above 0; lines are aligned within `boxWidth` (or the widest line).
TextLayout Layout(const std::string& markup, const TextStyle& style, float wrapWidth = 0, float boxWidth = 0);
// Preferred size of the text in pixels (no wrap, or wrapped at wrapWidth).
Vec2 Measure(const std::string& markup, const TextStyle& style, float wrapWidth = 0);
TextPicture Render(const TextLayout& layout, const TextStyle& style);
// Strips the link markup.
std::string PlainText(const std::string& markup);

}  // namespace TextRasterizer
}  // namespace loom
