#pragma once

// The product's visual language: light and dark palettes, one font family (DejaVu Sans, regular and
// bold), rounded flat shapes, and the sizes every screen uses, so that all screens look like one product.
// Sizes are canvas units of the 1080 x 1920 reference resolution.

#include "engine/math/Math.h"

namespace loom {

struct Palette {
    Color background;  // camera / page background
    Color surface;     // cards, panels, popups
    Color foreground;  // text and icons on background and surface
    Color muted;       // secondary text, idle outlines
    Color accent;      // main buttons, selection
    Color onAccent;    // text on accent
    Color highlight;   // a second accent (vowels, badges)
    Color positive;    // success, coins gained
    Color negative;    // errors, wrong words
    Color disabled;
    Color cover;       // dimming behind popups
    Color coin;        // the coin's gold
};

class Theme {
public:
    static const Palette& Light();
    static const Palette& Dark();
    static const Palette& Current();
    static bool IsDark();
    static void SetDark(bool dark);

    // The two colours the colour schemes swap between (light look: dark on light).
    static constexpr Color LightColor() { return Color::FromHex(0xF6F1E7); }
    static constexpr Color DarkColor() { return Color::FromHex(0x34302C); }
    static constexpr Color DisabledColor() { return Color::FromHex(0xA9A39A); }
    static constexpr Color GrayLight() { return Color::FromHex(0xDCD5CA); }
    static constexpr Color GrayDark() { return Color::FromHex(0x5D5750); }

    // Shapes.
    static constexpr float kCornerSmall = 16;
    static constexpr float kCornerMedium = 32;
    static constexpr float kCornerLarge = 56;
    static constexpr float kOutline = 6;
    static constexpr float kSpacing = 24;

    // Text sizes.
    static constexpr float kTextCaption = 34;
    static constexpr float kTextBody = 44;
    static constexpr float kTextTitle = 64;
    static constexpr float kTextDisplay = 96;

    // Motion.
    static constexpr float kPressScale = 0.9f;
    static constexpr float kPopupFrom = 0.9f;
    static constexpr float kFast = 0.2f;
    static constexpr float kNormal = 0.4f;
};

}  // namespace loom
