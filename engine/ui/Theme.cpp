#include "engine/ui/Theme.h"

namespace loom {
namespace {
bool gDark = false;
}

const Palette& Theme::Light() {
    static const Palette p{
        LightColor(),               // background
        Color::FromHex(0xFFFDF8),   // surface
        DarkColor(),                // foreground
        Color::FromHex(0x8C857C),   // muted
        Color::FromHex(0xE07A5F),   // accent (terracotta)
        Color::FromHex(0xFFFDF8),   // on accent
        Color::FromHex(0x3D9A8B),   // highlight (teal)
        Color::FromHex(0x5AA469),   // positive
        Color::FromHex(0xD1495B),   // negative
        DisabledColor(),            // disabled
        Color(0.1f, 0.09f, 0.08f, 0.55f),
        Color::FromHex(0xF2B33D),   // coin
    };
    return p;
}

const Palette& Theme::Dark() {
    static const Palette p{
        Color::FromHex(0x2B2825),   // background
        Color::FromHex(0x3A3632),   // surface
        LightColor(),               // foreground
        Color::FromHex(0x9D968C),   // muted
        Color::FromHex(0xE98A6F),   // accent
        Color::FromHex(0x2B2825),   // on accent
        Color::FromHex(0x52B3A3),   // highlight
        Color::FromHex(0x6CBF7B),   // positive
        Color::FromHex(0xE2606F),   // negative
        Color::FromHex(0x6E675F),   // disabled
        Color(0, 0, 0, 0.6f),
        Color::FromHex(0xF5BF52),   // coin
    };
    return p;
}

const Palette& Theme::Current() { return gDark ? Dark() : Light(); }
bool Theme::IsDark() { return gDark; }
void Theme::SetDark(bool dark) { gDark = dark; }

}  // namespace loom
