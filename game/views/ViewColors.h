#pragma once

#include "engine/math/Math.h"
#include "engine/ui/Theme.h"
#include "game/content/TvConstants.h"

// The colours the play views share: the two scheme colours (dark on light in the light scheme, light on
// dark in the dark one), the vowel colour, and the scheme currently in effect.
namespace ViewColors {

using Scheme = TvConstants::ColorSchemeSetting;

inline loom::Color LightColor() { return loom::Theme::LightColor(); }
inline loom::Color DarkColor() { return loom::Theme::DarkColor(); }
// Fill of a vowel bone, the same in both schemes.
inline loom::Color GlasnColor() { return loom::Color::FromHex(0xE0803A); }
inline loom::Color CoinColor() { return loom::Color::FromHex(0xF2B632); }

// The scheme in effect: the player's setting, the engine's theme when it is Auto.
Scheme CurrentScheme();
inline bool IsLightScheme() { return CurrentScheme() != Scheme::Dark; }

}  // namespace ViewColors
