#pragma once

// The one font family of the product (DejaVu Sans, regular and bold, from Debian's fonts-dejavu-core:
// Latin, Cyrillic, Greek and Turkish letters), found at run time and opened per pixel size.

#include <filesystem>
#include <map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace loom {

class Fonts {
public:
    static Fonts& Shared();

    // Where the font files are looked for: $TAVOLIN_FONT_DIR, then /usr/share/fonts/truetype/dejavu.
    // Throws std::runtime_error naming the file and the package when the font is absent.
    static std::filesystem::path FindFontFile(bool bold);

    // The font at a pixel size (clamped to 4..512); opened once and kept. Throws like FindFontFile.
    TTF_Font* Get(int pixelSize, bool bold = false);
    void CloseAll();
    ~Fonts();

private:
    Fonts() = default;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace loom
