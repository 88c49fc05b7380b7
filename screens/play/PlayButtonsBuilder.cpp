/*
 * Assembles the round game buttons of the play scene from simple shapes and returns pointers to
 * the parts that other code has to reach. It works in one pass: a panel pinned to the bottom edge,
 * then one button after another with its icon, then the fader. Icon parts drawn here in the light
 * colour are pushed onto the lists of `colors` as they are made, so `colors` must not be null.
 */
#include "screens/play/PlayButtonsBuilder.h"

#include <cmath>

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/views/ColorManager.h"
#include "screens/colors/MainSceneColorSchemeChanger.h"

using namespace loom;
using namespace PlayWidgets;

namespace PlayButtonsBuilder {

Buttons Build(SceneObject* canvasRoot, MainSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    Buttons b;
    b.panel = Widgets::CreateElement(canvasRoot, "GameButtons", {1080, 760});
    // Anchored to both bottom corners, so a width delta of 0 means the parent's full width, while
    // the height stays 760. With the pivot on the bottom edge, the offset {0, 0} rests the panel
    // on the parent's bottom.
    RectTransform* panelRt = RT(b.panel);
    panelRt->SetAnchors({0, 0}, {1, 0});
    panelRt->SetPivot({0.5f, 0});
    panelRt->SetSizeDelta({0, 760});
    panelRt->SetAnchoredPosition({0, 0});
    const Vec2 bottomCentre{0.5f, 0};

    b.shuffle = MakeRoundButton(b.panel, "Shuffle", bottomCentre, {-420, 560});
    // The shuffle arrows, as the help shows them.
    colors->_textsToBeWhite.push_back(Label(&b.shuffle.body->Owner(), "Icon", "\xE2\x87\x84", 96, {160, 160}, palette.lightColor));

    b.ask = MakeRoundButton(b.panel, "Ask", bottomCentre, {-420, 330}, 120);
    {  // the share mark: three joined dots
        const Vec2 dots[] = {{-22, 0}, {20, 22}, {20, -22}};
        // Each bar joins the left dot to one of the right ones. For the upper one d is (42, 22):
        // length about 47.4, centre (-1, 11), turned by about 27.7 degrees, atan2's radians being
        // converted first.
        for (const Vec2& at : {dots[1], dots[2]}) {
            const Vec2 d{at.x - dots[0].x, at.y - dots[0].y};
            Image* bar = Shape(&b.ask.body->Owner(), "Bar", {std::hypot(d.x, d.y), 7}, palette.lightColor, ShapeKind::Rectangle,
                               {(at.x + dots[0].x) / 2, (at.y + dots[0].y) / 2});
            bar->GetTransform().SetLocalRotationZ(std::atan2(d.y, d.x) * 57.2957795f);
            colors->_imagesToBeWhite.push_back(bar);
        }
        // Made after the bars so that the discs cover their square ends.
        for (const Vec2& at : dots)
            colors->_imagesToBeWhite.push_back(Shape(&b.ask.body->Owner(), "Dot", {26, 26}, palette.lightColor, ShapeKind::Ellipse, at));
    }

    b.extra = MakeRoundButton(b.panel, "ExtraWords", bottomCentre, {-420, 130}, 140);
    Chest(&b.extra.body->Owner(), "Icon", 92, {0, 2});  // the extra-words box
    Image* fullBox = Shape(&b.extra.body->Owner(), "FullBadge", {40, 40}, Theme::Light().positive, ShapeKind::Ellipse, {50, 50});
    // Starts hidden; the scene receives the object through extraFullBadge.
    fullBox->Owner().SetActive(false);
    b.extraFullBadge = &fullBox->Owner();

    b.hint = MakeRoundButton(b.panel, "Hint", bottomCentre, {420, 560});
    {  // a bulb
        Image* bulb = Shape(&b.hint.body->Owner(), "Bulb", {64, 64}, palette.lightColor, ShapeKind::Ellipse, {0, 10});
        Image* base = Shape(&b.hint.body->Owner(), "Base", {30, 22}, palette.lightColor, ShapeKind::RoundedRectangle, {0, -32}, 6);
        colors->_imagesToBeWhite.push_back(bulb);
        colors->_imagesToBeWhite.push_back(base);
    }
    // Badge and Price return the holder to show or hide, and write the text inside it through the
    // pointer argument.
    b.hintsBadge = Badge(&b.hint.body->Owner(), &b.hintsNumber, colors);
    b.hintsPrice = Price(&b.hint.body->Owner(), &b.hintsCost, colors);

    b.super = MakeRoundButton(b.panel, "SuperHint", bottomCentre, {420, 330});
    colors->_imagesToBeWhite.push_back(
        Shape(&b.super.body->Owner(), "Star", {84, 84}, palette.lightColor, ShapeKind::Star, {0, 0}));
    // The other four bodies reach the colour changer through the scene's Bind call. This one is
    // not passed there, so it has to be listed here.
    colors->_imagesToBeBlack.push_back(b.super.body);
    b.superBadge = Badge(&b.super.body->Owner(), &b.superNumber, colors);
    b.superPrice = Price(&b.super.body->Owner(), &b.superCost, colors);

    // A child of canvasRoot, not of the panel, so hiding the panel leaves it alone. It is added
    // last to lie over the buttons, and starts fully transparent.
    b.fader = Widgets::CreateShape(canvasRoot, "Fader", {1080, 1920}, palette.lightColor, ShapeKind::Rectangle, 0);
    b.fader->Rect()->Stretch();
    b.fader->SetAlpha(0);
    colors->_imagesToBeWhite.push_back(b.fader);
    return b;
}

}  // namespace PlayButtonsBuilder
