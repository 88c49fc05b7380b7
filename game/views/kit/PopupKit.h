#pragma once

// Shared pieces of the play-screen popups and small views: the services they reach through the
// locator, the one way they credit coins, and the procedural pictures and elements they are drawn
// with (banners, cards, component pictures, confetti), so that every popup looks like the others.

#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/Texture.h"

namespace loom {
class SceneObject;
class Image;
class Text;
}  // namespace loom
class StatePersister;
class SoundManager;

namespace PopupKit {

// The live state object and sound manager of the locator, or nullptr.
StatePersister* Sp();
SoundManager* Sound();

// Credits `amount` coins from `from` (an interface world position) through the coins block, flying
// amount / factor coins. Without a coins block on screen the coins are still credited (and the coin
// counters told), so that a reward is never lost to a missing counter.
void RewardCoins(int amount, loom::Vec3 from, int factor, float labelDelay);

// ---- Pictures --------------------------------------------------------------------------------

// A picture painted pixel by pixel: `shade(x, y)` answers the colour (with coverage as alpha) at the
// centre of pixel (x, y), y down from the top-left corner.
loom::AlphaImage Paint(int width, int height, const std::function<loom::Color(float x, float y)>& shade);
// Colour helpers of the painters: `top` over `bottom` (straight alpha), a colour at `coverage`, a
// colour from hue, saturation and value (0..1), and a colour darkened / lightened by `k`.
loom::Color Over(loom::Color top, loom::Color bottom);
loom::Color Covered(loom::Color c, float coverage);
loom::Color Hsv(float h, float s, float v);
loom::Color Darker(loom::Color c, float k);
loom::Color Lighter(loom::Color c, float k);
// Signed distance to a circle.
float CircleDistance(loom::Vec2 p, loom::Vec2 centre, float radius);
// Coverage of a signed distance (negative inside) for a one-pixel antialiased edge.
float Coverage(float distance);
// Signed distance to a rounded box centred at the origin with half size `half`.
float RoundedBoxDistance(loom::Vec2 p, loom::Vec2 half, float radius);

// The cheer-up banner of a cheer level (0 based): a ribbon band in the level's colour, nine-sliced
// so that it stretches with its text; and the ribbon's left tail in greys (tint it; mirror it for
// the right one).
loom::SpritePtr BannerPicture(int level);
loom::SpritePtr BannerTailPicture();
// The colour of a cheer level's banner and particles.
loom::Color CheerColor(int level);
// A confetti piece's picture (coloured, several shapes by `index`).
loom::SpritePtr ConfettiPicture(int index);

// ---- Elements ---------------------------------------------------------------------------------

// A full-screen dimming cover (takes the pointer, so play below is blocked).
loom::Image* Cover(loom::SceneObject* parent, float alpha = 0.55f);
// A popup card: a rounded surface panel with a soft shadow.
loom::Image* Card(loom::SceneObject* parent, const std::string& name, loom::Vec2 size);
// A coin icon (gold disc with a rim) of `size` units.
loom::Image* CoinIcon(loom::SceneObject* parent, const std::string& name, float size);

}  // namespace PopupKit
