#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/render/RenderDevice.h"

namespace loom {
class Image;
class SceneObject;
}
class TopMenuBarController;
class MainButtonController;
class CoinsBlockUIController;
class BigButtonAnimationController;
class LocalObjectsColorSchemeChanger;

// Builders of the shared screen widgets in the product's look, wired to their controllers: the top bar
// (menu, help, back, close and the coins block), the main button and a popup's big button. Each one
// carries a colour-scheme applier, so the widgets follow the light and dark looks.
namespace ScreenWidgets {

struct TopBar {
    TopMenuBarController* bar = nullptr;
    CoinsBlockUIController* coins = nullptr;
    LocalObjectsColorSchemeChanger* colors = nullptr;
};

// The bar along the top of `canvasRoot` (a canvas of the 1080 x 1920 reference resolution).
TopBar BuildTopBar(loom::SceneObject* canvasRoot);
// The main button centred `bottom` units above the bottom edge.
// The main button's caption box, inside its round body of 290 (corners 30 units clear of the edge).
inline constexpr loom::Vec2 kMainButtonCaptionBox{220, 100};
MainButtonController* BuildMainButton(loom::SceneObject* canvasRoot, float bottom = 300);
// A big popup button with a caption.
BigButtonAnimationController* BuildBigButton(loom::SceneObject* parent, const std::string& caption, float width = 520);
// A procedural shape centred at `at` that only shows: it takes no pointer.
loom::Image* Shape(loom::SceneObject* parent, const std::string& name, loom::Vec2 size, loom::Vec2 at, loom::Color color,
                   loom::ShapeKind kind = loom::ShapeKind::RoundedRectangle, float radius = 16, float border = 0);

}  // namespace ScreenWidgets
