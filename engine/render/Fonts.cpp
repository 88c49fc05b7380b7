/*
 * Finds the font files on disk and hands out opened fonts from a cache keyed by pixel size and
 * weight. Get starts SDL_ttf on first need, asks FindFontFile for the path and keeps what it
 * opens. The cache owns the fonts: callers borrow the pointers, which are dead after CloseAll.
 */
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace loom {

Fonts& Fonts::Shared() {
    static Fonts fonts;
    return fonts;
}

std::filesystem::path Fonts::FindFontFile(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::filesystem::path> dirs;
    // An environment variable that is set but empty is skipped, as it would otherwise mean the
    // working directory.
    if (const char* env = std::getenv("TAVOLIN_FONT_DIR"); env && *env) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/TTF");
    for (const auto& dir : dirs) {
        std::error_code ec;
        auto path = dir / file;
        // The error_code form reports a missing or unreadable folder as false instead of throwing,
        // so the search goes on to the next one.
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    throw std::runtime_error(std::string("Text: font ") + file +
                             " not found in /usr/share/fonts/truetype/dejavu (install the Debian package "
                             "fonts-dejavu-core, or point TAVOLIN_FONT_DIR at a folder holding it)");
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    // Clamped before the key is made, so sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("Text: cannot start the font renderer: ") + TTF_GetError());
    auto path = FindFontFile(bold);
    TTF_Font* font = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (!font) throw std::runtime_error("Text: cannot open " + path.string() + ": " + TTF_GetError());
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Stored only once the font is open, so a failed call leaves no null entry and the next call
    // tries again.
    fonts_[key] = font;
    return font;
}

void Fonts::CloseAll() {
    // The shared object is destroyed at program exit, when SDL_ttf may already be shut down;
    // closing a font then is not allowed, so the pointers are just dropped.
    if (TTF_WasInit())
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

Fonts::~Fonts() { CloseAll(); }

}  // namespace loom
