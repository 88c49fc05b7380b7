#pragma once

// Building interface elements in the product's look (Theme): canvases, panels, images and shapes, texts,
// buttons with a caption. Every element gets a RectTransform; sizes and positions are canvas units.

#include "engine/math/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextBlock.h"

#include <string>

namespace loom {

class SceneObject;
class Canvas;
class Image;
class Text;
class Button;
class RectTransform;

namespace Widgets {

// A root canvas over the screen with the 1080 x 1920 reference resolution.
Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
// An empty element.
SceneObject* CreateElement(SceneObject* parent, const std::string& name, Vec2 size = {100, 100}, Vec2 position = {});
// A filled shape (rounded rectangle by default) in a colour.
Image* CreateShape(SceneObject* parent, const std::string& name, Vec2 size, Color color,
                   ShapeKind kind = ShapeKind::RoundedRectangle, float cornerRadius = 32, float border = 0);
// A card: a surface-coloured rounded rectangle.
Image* CreatePanel(SceneObject* parent, const std::string& name, Vec2 size);
Text* CreateText(SceneObject* parent, const std::string& name, const std::string& text, float fontSize, Vec2 size,
                 Color color, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
// A pill-shaped button in the accent colour with a bold caption (its child "Label").
Button* CreateButton(SceneObject* parent, const std::string& name, const std::string& caption, Vec2 size = {420, 120});
// The caption text of a button made by CreateButton.
Text* ButtonLabel(Button* button);

}  // namespace Widgets
}  // namespace loom
