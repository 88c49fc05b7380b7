#pragma once

namespace loom {
class Image;
class SceneObject;
class Text;
}  // namespace loom
class CoinsBlockUIController;
class TopMenuBarController;

// The play scene's top bar: the shared bar with its coins block, the level caption under it, and the
// kitchen badge on its back button (hidden until a kitchen is complete).
namespace PlayTopBarBuilder {

struct TopBar {
    TopMenuBarController* bar = nullptr;
    CoinsBlockUIController* coins = nullptr;
    loom::Text* level = nullptr;
    loom::SceneObject* backButton = nullptr;
    loom::Image* kitchenBadge = nullptr;
};

TopBar Build(loom::SceneObject* canvasRoot);

}  // namespace PlayTopBarBuilder
