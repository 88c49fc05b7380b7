/*
 * Turns markup with link tags into positioned lines, and those into pixels. Layout parses the
 * markup, wraps and aligns the words and records where each link lies; Render then draws the
 * resulting runs at their stored positions. Both take the font and outline width from the style,
 * so Render must get the style that the layout was made with. PlainText and Measure go through the
 * same parsing, which keeps their results in step with what is drawn.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace loom::TextRasterizer {
namespace {

// A piece of text with one link state: the link is an index into the parsed links, or -1 for plain
// text.
struct Segment {
    std::string text;
    int link = -1;
};

// Splits markup into plain segments and link segments.
std::vector<Segment> Parse(const std::string& s, std::vector<TextLink>& links) {
    std::vector<Segment> out;
    std::size_t i = 0;
    std::string plain;
    // Skips empty text, so two links side by side have no empty segment between them.
    auto flush = [&](int link) {
        if (!plain.empty()) out.push_back({plain, link});
        plain.clear();
    };
    while (i < s.size()) {
        if (s.compare(i, 6, "<link=") == 0) {
            std::size_t close = s.find('>', i);
            std::size_t end = close == std::string::npos ? std::string::npos : s.find("</link>", close);
            // A tag counts when both its closing bracket and the end tag are found. Otherwise the
            // text falls through and is kept literally, character by character.
            if (close != std::string::npos && end != std::string::npos) {
                flush(-1);
                std::string id = s.substr(i + 6, close - i - 6);
                // Strips matching quotes, so "a" in quotes and a bare a give the same id. The
                // length check keeps a lone quote from being taken for a pair.
                if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
                    id = id.substr(1, id.size() - 2);
                TextLink link;
                link.id = id;
                // The inner text is taken as it stands; a tag inside it isn't parsed and would be
                // shown.
                link.text = s.substr(close + 1, end - close - 1);
                // Equals the link's position in the vector, which Layout relies on when it adds
                // boxes by index.
                link.index = static_cast<int>(links.size());
                links.push_back(link);
                plain = link.text;
                flush(link.index);
                i = end + 7;
                continue;
            }
        }
        plain += s[i++];
    }
    flush(-1);
    return out;
}

float TextWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return static_cast<float>(w);
}

// Keeps the larger alpha of the two pixels, so overlapping runs don't erase each other: 80 over
// 200 leaves 200. Pixels outside the target are dropped.
void BlitMax(std::vector<std::uint32_t>& dst, int dw, int dh, SDL_Surface* src, int ox, int oy) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        int ty = oy + y;
        if (ty < 0 || ty >= dh) continue;
        // The pitch is in bytes and may exceed the width times four, so rows are found through a
        // byte pointer.
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= dw) continue;
            std::uint32_t a = row[x] >> 24;
            std::uint32_t& d = dst[static_cast<std::size_t>(ty) * dw + tx];
            if (a > (d >> 24)) d = (a << 24) | 0x00ffffffu;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

std::string PlainText(const std::string& markup) {
    std::vector<TextLink> links;
    std::string out;
    for (auto& seg : Parse(markup, links)) out += seg.text;
    return out;
}

TextLayout Layout(const std::string& markup, const TextStyle& style, float wrapWidth, float boxWidth) {
    TextLayout layout;
    TTF_Font* font = Fonts::Shared().Get(style.pixelSize, style.bold);
    // A whole-pixel line height puts each line's top on a whole pixel.
    layout.lineHeight = std::round(static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing);
    std::vector<Segment> segments = Parse(markup, layout.links);

    // Words keep their trailing spaces; newlines break lines.
    struct Token { std::string text; int link; bool newline; };
    std::vector<Token> tokens;
    for (auto& seg : segments) {
        layout.plainText += seg.text;
        std::string cur;
        // Goes byte by byte, which is fine for UTF-8: the bytes of a multi-byte character never
        // equal a space or newline.
        for (char ch : seg.text) {
            if (ch == '\n') {
                if (!cur.empty()) tokens.push_back({cur, seg.link, false});
                cur.clear();
                tokens.push_back({"", seg.link, true});
            } else {
                // A token ends where a word follows a space, so "one two" becomes "one " and
                // "two". Lines can wrap only between tokens.
                if (ch != ' ' && !cur.empty() && cur.back() == ' ') {
                    tokens.push_back({cur, seg.link, false});
                    cur.clear();
                }
                cur += ch;
            }
        }
        if (!cur.empty()) tokens.push_back({cur, seg.link, false});
    }

    // Guarantees at least one line, so empty markup still has the height of a line.
    layout.lines.emplace_back();
    // Joins neighbours with the same link into one run, so a link of several words gets one box
    // per line rather than one per word.
    auto addToLine = [&](const std::string& text, int link) {
        auto& line = layout.lines.back();
        if (!line.runs.empty() && line.runs.back().link == link) line.runs.back().text += text;
        else line.runs.push_back({text, link, 0, 0});
    };
    float lineWidth = 0;
    for (auto& tok : tokens) {
        if (tok.newline) {
            layout.lines.emplace_back();
            lineWidth = 0;
            continue;
        }
        std::string trimmed = tok.text;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        float w = TextWidth(font, tok.text);
        float wt = TextWidth(font, trimmed);
        // The word is tested without its trailing spaces: with a wrap width of 100 and 60 used, a
        // word of 38 fits even if its space ends at 102. A word wider than the limit stays whole,
        // and as the first on its line it doesn't leave an empty line above. A width of 0 or less
        // turns wrapping off.
        if (wrapWidth > 0 && lineWidth > 0 && lineWidth + wt > wrapWidth) {
            layout.lines.emplace_back();
            lineWidth = 0;
        }
        addToLine(tok.text, tok.link);
        lineWidth += w;
    }

    // Measure runs (whole strings, for kerning) and place lines.
    float pad = static_cast<float>(style.outline);
    float widest = 0;
    for (auto& line : layout.lines) {
        // Spaces at the end of a line would push centred and right-aligned text to the left. The
        // last run may end up empty; Render skips it.
        if (!line.runs.empty()) {
            auto& last = line.runs.back().text;
            while (!last.empty() && last.back() == ' ') last.pop_back();
        }
        float x = 0;
        for (auto& run : line.runs) {
            run.width = TextWidth(font, run.text);
            run.x = x;
            x += run.width;
        }
        line.width = x;
        widest = std::max(widest, x);
    }
    // At least as wide as the widest line, so the offsets below can't be negative.
    float box = std::max(boxWidth, widest);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        auto& line = layout.lines[i];
        // In a box of 200, a line of 120 moves by 40 when centred and by 80 when right-aligned.
        float offset = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? (box - line.width) / 2 : box - line.width;
        offset = std::round(offset);
        line.y = static_cast<float>(i) * layout.lineHeight;
        for (auto& run : line.runs) {
            run.x += offset + pad;
            // Boxes are in picture pixels with the margin included on both axes. The line's own y
            // leaves the margin out, and Render adds it.
            if (run.link >= 0)
                layout.links[run.link].boxes.push_back({run.x, line.y + pad, run.width, layout.lineHeight});
        }
    }
    layout.width = std::ceil(box) + 2 * pad;
    layout.height = layout.lineHeight * static_cast<float>(layout.lines.size()) + 2 * pad;
    return layout;
}

Vec2 Measure(const std::string& markup, const TextStyle& style, float wrapWidth) {
    // The result includes the outline margin on both sides.
    TextLayout l = Layout(markup, style, wrapWidth);
    return {l.width, l.height};
}

TextPicture Render(const TextLayout& layout, const TextStyle& style) {
    TextPicture pic;
    pic.width = std::max(1, static_cast<int>(std::ceil(layout.width)));
    pic.height = std::max(1, static_cast<int>(std::ceil(layout.height)));
    pic.padding = style.outline;
    // Starts as transparent white, so blank pixels have the same colour as the glyphs.
    pic.face.assign(static_cast<std::size_t>(pic.width) * pic.height, 0x00ffffffu);
    if (style.outline > 0) pic.outline.assign(pic.face.size(), 0x00ffffffu);
    TTF_Font* font = Fonts::Shared().Get(style.pixelSize, style.bold);
    const SDL_Color white{255, 255, 255, 255};
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            if (run.text.empty()) continue;
            int x = static_cast<int>(std::lround(run.x)), y = static_cast<int>(std::lround(line.y)) + style.outline;
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), white)) {
                BlitMax(pic.face, pic.width, pic.height, s, x, y);
                SDL_FreeSurface(s);
            }
            if (style.outline > 0) {
                // The outline setting belongs to the font object, not to this call. It has to
                // return to 0 afterwards, or the next face drawn or text measured with this font
                // would be outlined too.
                TTF_SetFontOutline(font, style.outline);
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), white)) {
                    // An outlined glyph image is larger by the outline width on each side, so it
                    // starts that much further up and left to stay centred behind the face.
                    BlitMax(pic.outline, pic.width, pic.height, s, x - style.outline, y - style.outline);
                    SDL_FreeSurface(s);
                }
                TTF_SetFontOutline(font, 0);
            }
            if (run.link >= 0 && style.underlineLinks) {
                // At size 28 the underline is 2 pixels thick and starts 2 below the baseline. The
                // minimum of 1 keeps it visible at small sizes.
                int thick = std::max(1, style.pixelSize / 14);
                int uy = y + TTF_FontAscent(font) + std::max(1, style.pixelSize / 10);
                for (int t = 0; t < thick; ++t)
                    for (int ux = x; ux < x + static_cast<int>(run.width); ++ux)
                        if (ux >= 0 && ux < pic.width && uy + t >= 0 && uy + t < pic.height)
                            pic.face[static_cast<std::size_t>(uy + t) * pic.width + ux] = 0xffffffffu;
            }
        }
    }
    return pic;
}

}  // namespace loom::TextRasterizer

// Counts face pixels that aren't fully transparent, so underlines are included and the outline is
// not.
int loom::TextPicture::GlyphPixels() const {
    int n = 0;
    for (auto p : face) n += (p >> 24) > 0;
    return n;
}
