#pragma once

#include "engine/math/Math.h"
#include "engine/ui/Theme.h"
#include "game/content/TvConstants.h"

// The colours the play views share: the two scheme colours of the screens' colour manager (dark on
// light in the light scheme, light on dark in the dark one), the vowel colour, and the scheme in effect.
namespace ViewColors {

using Scheme = TvConstants::ColorSchemeSetting;

loom::Color LightColor();
loom::Color DarkColor();
// Fill of a vowel bone, the same in both schemes.
inline loom::Color GlasnColor() { return loom::Color::FromHex(0xE0803A); }
inline loom::Color CoinColor() { return loom::Color::FromHex(0xF2B632); }
// The colour drawn on the page (text, outlines) and the page itself, for the scheme in effect.
loom::Color Foreground();
loom::Color Background();

// The scheme in effect: the state object's current scheme (its setting, or by the hour for Auto);
// without a state object the engine's theme decides.
Scheme CurrentScheme();
inline bool IsLightScheme() { return CurrentScheme() != Scheme::Dark; }

}  // namespace ViewColors
