/*
 * Small factories that assemble the play scene's buttons, labels, bars, icons and popup layers
 * from plain shapes. The larger ones build on Shape, Label and Place, and everything is created
 * under the given parent. Parts that follow the colour scheme are added to the lists of the
 * changer passed in, while the rest keep the colours given here.
 */
#include "screens/play/PlayWidgets.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/Localization.h"
#include "game/services/TextCase.h"
#include "game/views/ColorManager.h"
#include "game/views/buttons/UIButton.h"
#include "screens/colors/ColorSchemeChanger.h"
#include "screens/main/ScreenWidgets.h"

using namespace loom;

namespace PlayWidgets {

// The language is read at the time of the call, so text made earlier does not follow a later
// language switch.
std::string UpperTerm(const std::string& text) { return TextCase::ToUpper(text, Localization::CurrentLanguage()); }

// The object must be a UI element: callers here use the result without checking it.
RectTransform* RT(SceneObject* o) { return o->TransformAs<RectTransform>(); }

// Both anchors share one point, so the element keeps its own size and is offset from that point.
// Anchor {0.5, 1} measures from the middle of the parent's top edge.
void Place(SceneObject* o, Vec2 anchor, Vec2 at) {
    RectTransform* rt = RT(o);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(at);
}

Text* Label(SceneObject* parent, const std::string& name, const std::string& text, float size, Vec2 box, Color color,
            bool bold, TextAnchor anchor) {
    Text* t = Widgets::CreateText(parent, name, text, size, box, color, anchor, bold);
    // Labels lie over buttons, so they must let presses through to the body beneath.
    t->SetRaycastTarget(false);
    return t;
}

Image* Shape(SceneObject* parent, const std::string& name, Vec2 size, Color color, ShapeKind kind, Vec2 at, float corner,
             float border) {
    // ScreenWidgets::Shape takes the position before the colour and the kind, so the arguments are
    // reordered here.
    return ScreenWidgets::Shape(parent, name, size, at, color, kind, corner, border);
}

RoundButton MakeRoundButton(SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 at, float size) {
    const auto palette = ColorManager::Palette();
    RoundButton out;
    out.body = Widgets::CreateShape(parent, name, {size, size}, palette.darkColor, ShapeKind::Ellipse);
    Place(&out.body->Owner(), anchor, at);
    out.button = out.body->Owner().AddComponent<UIButton>();
    out.button->SetTintTransition(false);
    // The body is registered as the part the button scales, with the tint transition switched off.
    out.button->objectsToScale.push_back(out.body->Rect());
    // The views dim a button through GetComponent<CanvasGroup>, which would have no effect without
    // this.
    out.body->Owner().AddComponent<CanvasGroup>();
    return out;
}

// Both number and colors must be non-null. Only the ring is registered with the changer, so the
// fill and the number keep their colours.
SceneObject* Badge(SceneObject* button, Text** number, LocalObjectsColorSchemeChanger* colors) {
    Image* badge = Shape(button, "Badge", {64, 64}, Theme::Light().negative, ShapeKind::Ellipse, {54, 54});
    Image* ring = Shape(&badge->Owner(), "Ring", {64, 64}, ColorManager::Palette().lightColor, ShapeKind::Ellipse, {}, 0, 5);
    colors->_imagesToBeWhite.push_back(ring);
    *number = Label(&badge->Owner(), "Number", "", 36, {64, 64}, Color::White());
    return &badge->Owner();
}

// Both cost and colors must be non-null. The pill is registered as light, the outline and the cost
// as dark, and the coin is left out.
SceneObject* Price(SceneObject* button, Text** cost, LocalObjectsColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    // The corner 26 is half of the height 52, which makes the ends fully round.
    Image* pill = Shape(button, "Price", {130, 52}, palette.lightColor, ShapeKind::RoundedRectangle, {0, -86}, 26);
    Image* outline = Shape(&pill->Owner(), "Outline", {130, 52}, palette.darkColor, ShapeKind::RoundedRectangle, {}, 26, 4);
    colors->_imagesToBeWhite.push_back(pill);
    colors->_imagesToBeBlack.push_back(outline);
    // The coin spans x -53 to -19, and the left-aligned cost box, 80 wide around x 22, starts at
    // -18, so the two do not overlap.
    Shape(&pill->Owner(), "Coin", {34, 34}, Theme::Light().coin, ShapeKind::Ellipse, {-36, 0});
    *cost = Label(&pill->Owner(), "Cost", "", 32, {80, 52}, palette.darkColor, true, TextAnchor::MiddleLeft);
    (*cost)->Rect()->SetAnchoredPosition({22, 0});
    colors->_textsToBeBlack.push_back(*cost);
    return &pill->Owner();
}

Button* PillButton(SceneObject* parent, const std::string& name, const std::string& caption, Vec2 size, Vec2 at,
                   Color color, Text** label) {
    // Half the height as corner radius gives round ends at any size: a height of 120 gets 60.
    Image* body = Widgets::CreateShape(parent, name, size, color, ShapeKind::RoundedRectangle, size.y / 2);
    body->Rect()->SetAnchoredPosition(at);
    auto* button = body->Owner().AddComponent<UIButton>();
    button->SetTintTransition(false);
    button->objectsToScale.push_back(body->Rect());
    body->Owner().AddComponent<CanvasGroup>();
    Text* text = Label(&body->Owner(), "Label", caption, Theme::kTextBody, size, Color::White());
    // Stretching ties the label to the body, so it follows if the pill is resized.
    text->Rect()->Stretch();
    // Unlike in Badge and Price, the output pointer is optional here.
    if (label) *label = text;
    return button;
}

// Returns the fill and not the track, because the fill amount is what callers change; the track is
// its parent.
Image* Bar(SceneObject* parent, const std::string& name, Vec2 size, Vec2 at, Color track, Color fill) {
    Image* back = Shape(parent, name, size, track, ShapeKind::RoundedRectangle, at, size.y / 2);
    Image* bar = Shape(&back->Owner(), "Fill", size, fill, ShapeKind::RoundedRectangle, {}, size.y / 2);
    // A filled image is revealed horizontally by its amount instead of being resized, and it
    // starts empty.
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0);
    return bar;
}

SceneObject* Chest(SceneObject* parent, const std::string& name, float size, Vec2 at) {
    SceneObject* chest = Widgets::CreateElement(parent, name, {size, size}, at);
    // The chest is laid out on a 100-unit square and multiplied by u: size 200 gives u = 2 and a
    // box of 192 by 116.
    const float u = size / 100.0f;
    const Color wood = Color::FromHex(0xB5652B), dark = Color::FromHex(0x7A3E16), gold = Theme::Light().coin;
    Shape(chest, "Box", {96 * u, 58 * u}, wood, ShapeKind::RoundedRectangle, {0, -18 * u}, 8 * u);
    // The lid reaches down to y 8 and the box up to y 11, so they overlap and leave no gap.
    Shape(chest, "Lid", {100 * u, 40 * u}, dark, ShapeKind::RoundedRectangle, {0, 28 * u}, 16 * u);
    Shape(chest, "BandLeft", {12 * u, 96 * u}, gold, ShapeKind::Rectangle, {-30 * u, 0});
    Shape(chest, "BandRight", {12 * u, 96 * u}, gold, ShapeKind::Rectangle, {30 * u, 0});
    Shape(chest, "Lock", {22 * u, 26 * u}, gold, ShapeKind::RoundedRectangle, {0, 6 * u}, 5 * u);
    Shape(chest, "Keyhole", {6 * u, 10 * u}, dark, ShapeKind::RoundedRectangle, {0, 4 * u}, 3 * u);
    return chest;
}

Image* Coin(SceneObject* parent, const std::string& name, float size, Vec2 at) {
    Image* coin = Shape(parent, name, {size, size}, Theme::Light().coin, ShapeKind::Ellipse, at);
    // The rim is a child of the coin and scales with it: size 100 gives a rim of 66 with a border
    // of 7.
    Shape(&coin->Owner(), "Rim", {size * 0.66f, size * 0.66f}, Color::FromHex(0xE0A526), ShapeKind::Ellipse, {}, 0,
          size * 0.07f);
    return coin;
}

// Returns the content object, not the layer, which is its parent. The content pointer must be
// non-null.
SceneObject* PopupLayer(SceneObject* parent, const std::string& name, LocalObjectsColorSchemeChanger* colors,
                        CanvasGroup** content, float coverAlpha) {
    SceneObject* layer = Widgets::CreateElement(parent, name, {1080, 1920});
    // Stretching makes the layer follow its parent, so 1080 by 1920 is only the starting size.
    RT(layer)->Stretch();
    Image* cover = Widgets::CreateShape(layer, "Cover", {1080, 1920}, ColorManager::Palette().lightColor, ShapeKind::Rectangle, 0);
    cover->Rect()->Stretch();
    colors->_imagesToBeWhite.push_back(cover);
    cover->SetAlpha(coverAlpha);
    // The cover is a sibling of the content, so fading the content's group leaves the cover as it
    // is.
    SceneObject* body = Widgets::CreateElement(layer, "Content", {1080, 1920});
    RT(body)->Stretch();
    *content = body->AddComponent<CanvasGroup>();
    return body;
}

}  // namespace PlayWidgets
