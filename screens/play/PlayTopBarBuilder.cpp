/*
 * Takes the shared top bar, adds the level caption and a badge to it, and returns plain pointers
 * to the parts, which live in the scene under the canvas.
 */
#include "screens/play/PlayTopBarBuilder.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "game/views/ColorManager.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/play/PlayWidgets.h"

using namespace loom;
using namespace PlayWidgets;

namespace PlayTopBarBuilder {

TopBar Build(SceneObject* canvasRoot) {
    TopBar out;
    ScreenWidgets::TopBar top = ScreenWidgets::BuildTopBar(canvasRoot);
    out.bar = top.bar;
    out.coins = top.coins;
    // Between the back button and the coins block, one line shrunk to fit ("ЕЖЕДНЕВНО", "Level 1000").
    out.level = Label(&top.bar->Owner(), "LevelText", "", Theme::kTextBody, {330, 90}, ColorManager::Palette().darkColor);
    // With wrapping on, a long caption could break into a second line instead of shrinking to the
    // 330 width.
    out.level->SetWrap(false);
    out.level->SetAutoSize(true, 24);
    Place(&out.level->Owner(), {0.5f, 1}, {0, TopMenuBarController::SHOW_POS_Y});
    // Hands the caption's object to the bar, so it must exist before this line.
    top.bar->_coinsLevelText = &out.level->Owner();
    out.backButton = &top.bar->_backButton->Owner();
    out.kitchenBadge = Shape(out.backButton, "Badge", {34, 34}, Theme::Light().negative, ShapeKind::Ellipse, {42, 42});
    // Starts hidden; the returned kitchenBadge pointer is how a caller can show it.
    out.kitchenBadge->Owner().SetActive(false);
    return out;
}

}  // namespace PlayTopBarBuilder
