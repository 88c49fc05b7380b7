/*
 * Builds the top bar, the main button and the popup button out of procedural shapes and texts,
 * then wires them to their controllers. Each of these builders switches its root off, adds
 * components and fills in their references, and switches the root on last, because a controller
 * may read those references as it wakes. Top bar pieces are also entered in the lists of one
 * LocalObjectsColorSchemeChanger, sorted by the colour they take in the light look.
 */
#include "screens/main/ScreenWidgets.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/anim/StandardClips.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/UIButton.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "game/views/ColorManager.h"
#include "screens/colors/ColorSchemeChanger.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/popups/ShowMessagePopupController.h"

namespace ScreenWidgets {
namespace {

loom::RectTransform* RT(loom::SceneObject* o) { return o->TransformAs<loom::RectTransform>(); }

// The coins toast's centre from the bar's: its top edge 20 units under the shown counter.
constexpr float kEarnCoinsToastY = -125;

// Measures from the middle of the parent's top edge, so x runs from the centre and a negative y
// goes down. On a bar 1080 wide, x = -430 puts a centre 110 units from the left edge.
void AnchorTop(loom::SceneObject* o, float x, float y) {
    loom::RectTransform* rt = RT(o);
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetAnchoredPosition({x, y});
}

// A round bar button: a body (black in the light look) holding an icon (white in the light look).
loom::Image* RoundButton(loom::SceneObject* parent, const std::string& name, float x, LocalObjectsColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    loom::Image* body = loom::Widgets::CreateShape(parent, name, {116, 116}, palette.darkColor, loom::ShapeKind::Ellipse);
    // Buttons start at the bar's hidden height; TopMenuBarController later slides them to its
    // shown height.
    AnchorTop(&body->Owner(), x, TopMenuBarController::HIDE_POS_Y);
    auto* button = body->Owner().AddComponent<UIButton>();
    button->SetTintTransition(false);
    button->objectsToScale.push_back(body->Rect());
    colors->_imagesToBeBlack.push_back(body);
    return body;
}

void Glyph(loom::Image* body, const std::string& glyph, float size, LocalObjectsColorSchemeChanger* colors) {
    loom::Text* t = loom::Widgets::CreateText(&body->Owner(), "Icon", glyph, size, {116, 116},
                                              ColorManager::Palette().lightColor, loom::TextAnchor::MiddleCenter, true);
    // The text fills the body and takes no pointer, so a press on the glyph reaches the button
    // under it.
    t->Rect()->Stretch();
    t->SetRaycastTarget(false);
    colors->_textsToBeWhite.push_back(t);
}

}  // namespace

TopBar BuildTopBar(loom::SceneObject* canvasRoot) {
    const auto palette = ColorManager::Palette();
    TopBar out;
    loom::SceneObject* root = loom::Widgets::CreateElement(canvasRoot, "TopBar", {1080, 240});
    loom::RectTransform* rootRt = RT(root);
    // Anchored to both top corners with a width delta of 0, the bar is as wide as its parent; the
    // pivot on its top edge makes it hang 240 units down.
    rootRt->SetAnchors({0, 1}, {1, 1});
    rootRt->SetPivot({0.5f, 1});
    rootRt->SetSizeDelta({0, 240});
    rootRt->SetAnchoredPosition({0, 0});
    root->SetActive(false);  // references first, then the controllers wake
    auto* colors = root->AddComponent<LocalObjectsColorSchemeChanger>();
    out.colors = colors;

    loom::Image* menu = RoundButton(root, "Menu", -430, colors);
    for (int i = 0; i < 3; ++i) {
        loom::Image* line = loom::Widgets::CreateShape(&menu->Owner(), "Line", {52, 8}, palette.lightColor,
                                                      loom::ShapeKind::RoundedRectangle, 4);
        line->Rect()->SetAnchoredPosition({0, 16.0f - 16.0f * static_cast<float>(i)});
        line->SetRaycastTarget(false);
        colors->_imagesToBeWhite.push_back(line);
    }
    // Help and Back share one place, as do Menu and Close. No case in
    // TopMenuBarController::SetState shows both of a pair; a new state there must keep to this or
    // the buttons overlap.
    loom::Image* help = RoundButton(root, "Help", -290, colors);
    Glyph(help, "?", 64, colors);
    loom::Image* back = RoundButton(root, "Back", -290, colors);
    Glyph(back, "\xE2\x80\xB9", 92, colors);  // a single left-pointing angle
    loom::Image* close = RoundButton(root, "Close", -430, colors);  // in the menu's place
    Glyph(close, "\xC3\x97", 72, colors);  // a multiplication sign

    // The coins block: a pill with the coin icon, the balance and a plus badge.
    loom::Image* pill = loom::Widgets::CreateShape(root, "Coins", {300, 100}, palette.darkColor,
                                                  loom::ShapeKind::RoundedRectangle, 50);
    // The pill is 300 wide and centred at 330, so it spans 180 to 480 and leaves 60 units to the
    // right edge of a bar 1080 wide.
    AnchorTop(&pill->Owner(), 330, TopMenuBarController::HIDE_POS_Y);
    colors->_imagesToBeBlack.push_back(pill);
    loom::Image* coin = loom::Widgets::CreateShape(&pill->Owner(), "CoinIcon", {84, 84}, loom::Theme::Light().coin,
                                                  loom::ShapeKind::Ellipse);
    // Offsets are from the pill's centre, within its half width of 150: the coin covers -142 to
    // -58 and the plus badge 82 to 142, with the number between them.
    coin->Rect()->SetAnchoredPosition({-100, 0});
    loom::Image* rim = loom::Widgets::CreateShape(&coin->Owner(), "Rim", {56, 56}, loom::Color::FromHex(0xE0A526),
                                                 loom::ShapeKind::Ellipse, 0, 6);
    rim->SetRaycastTarget(false);
    loom::Text* number = loom::Widgets::CreateText(&pill->Owner(), "CoinsText", "0", loom::Theme::kTextBody, {150, 90},
                                                   palette.lightColor, loom::TextAnchor::MiddleCenter, true);
    number->Rect()->SetAnchoredPosition({10, 0});
    colors->_textsToBeWhite.push_back(number);
    loom::Image* plus = loom::Widgets::CreateShape(&pill->Owner(), "Plus", {60, 60}, loom::Theme::Light().positive,
                                                  loom::ShapeKind::Ellipse);
    plus->Rect()->SetAnchoredPosition({112, 0});
    loom::Text* plusSign = loom::Widgets::CreateText(&plus->Owner(), "Sign", "+", 52, {60, 60}, loom::Color::White(),
                                                     loom::TextAnchor::MiddleCenter, true);
    plusSign->Rect()->Stretch();

    // The root is still inactive, so the five button references are in place before the bar wakes.
    auto* bar = root->AddComponent<TopMenuBarController>();
    bar->_menuButton = menu->Rect();
    bar->_helpButton = help->Rect();
    bar->_backButton = back->Rect();
    bar->_closeButton = close->Rect();
    bar->_coinsButton = pill->Rect();
    out.bar = bar;

    auto* block = pill->Owner().AddComponent<CoinsBlockUIController>();
    block->coin = &coin->GetTransform();
    block->coinsText = number;
    block->coinsBtnTR = &pill->GetTransform();
    block->plus = &plus->Owner();
    // A press anywhere on the counter answers with how coins are earned, in a toast under the bar.
    auto* press = pill->Owner().AddComponent<UIButton>();
    press->SetTintTransition(false);
    press->objectsToScale.push_back(plus->Rect());
    // The handler holds a handle and not the pointer, so a press after the block is gone does
    // nothing.
    press->OnClick().Add([h = loom::Handle<CoinsBlockUIController>(block)] {
        if (CoinsBlockUIController* b = h.Get()) b->PlusPressed();
    });
    block->_earnCoinsToast = ShowMessagePopupController::Build(root, kEarnCoinsToastY);
    out.coins = block;
    root->SetActive(true);
    return out;
}

MainButtonController* BuildMainButton(loom::SceneObject* canvasRoot, float bottom) {
    const auto palette = ColorManager::Palette();
    loom::SceneObject* holder = loom::Widgets::CreateElement(canvasRoot, "MainButton", {340, 340});
    loom::RectTransform* rt = RT(holder);
    // Anchored to the middle of the bottom edge: with the default of 300, the holder, 340 high,
    // ends 130 units above it.
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->SetAnchoredPosition({0, bottom});
    // Held inactive because MainButtonController::Awake adds its own clip player to the holder
    // when _mainButton is unset, and reads the clip lengths there. The player and its clips must
    // be ready by then.
    holder->SetActive(false);
    loom::Image* halo = loom::Widgets::CreateShape(holder, "Halo", {340, 340}, palette.darkColor.WithAlpha(0.18f),
                                                  loom::ShapeKind::Ellipse);
    // The halo takes no pointer, so the ring 25 units wide around the body does not act as part of
    // the button.
    halo->SetRaycastTarget(false);
    // The body's radius of 145 covers the caption box, whose corners lie about 121 units from the
    // centre (half sizes 110 and 50).
    loom::Image* body = loom::Widgets::CreateShape(holder, "Body", {290, 290}, palette.darkColor, loom::ShapeKind::Ellipse);
    // One line, shrunk to a box well inside the round body in every language.
    loom::Text* caption = loom::Widgets::CreateText(&body->Owner(), "Caption", "", loom::Theme::kTextTitle, {kMainButtonCaptionBox.x, kMainButtonCaptionBox.y},
                                                    palette.lightColor, loom::TextAnchor::MiddleCenter, true);
    caption->SetWrap(false);
    caption->SetAutoSize(true, 24);
    caption->SetRaycastTarget(false);
    auto* pressable = body->Owner().AddComponent<UIButton>();
    pressable->SetTintTransition(false);
    pressable->objectsToScale.push_back(body->Rect());
    // _mainButtonRT and _mainCanvas are left unset: the controller takes the holder's own
    // transform in Awake and looks for a canvas among its parents on the first enable.
    auto* button = holder->AddComponent<MainButtonController>();
    button->_mainButtonBody = body;
    button->_buttonText = caption;
    button->_button = pressable;
    // The body plays the open and close clips; the holder keeps the controller's scale.
    auto* clips = body->Owner().AddComponent<loom::ClipPlayer>();
    loom::StandardClips::AddAll(*clips);
    button->_mainButton = clips;
    pressable->OnClick().Add([h = loom::Handle<MainButtonController>(button)] {
        if (h) h->ButtonPressed();
    });
    holder->SetActive(true);
    return button;
}

loom::Image* Shape(loom::SceneObject* parent, const std::string& name, loom::Vec2 size, loom::Vec2 at, loom::Color color,
                   loom::ShapeKind kind, float radius, float border) {
    loom::Image* image = loom::Widgets::CreateShape(parent, name, size, color, kind, radius, border);
    image->Rect()->SetAnchoredPosition(at);
    // With the raycast off, a shape drawn over a button leaves the press to the button.
    image->SetRaycastTarget(false);
    return image;
}

BigButtonAnimationController* BuildBigButton(loom::SceneObject* parent, const std::string& caption, float width) {
    const auto palette = ColorManager::Palette();
    // A corner radius of 75, half the height of 150, gives fully round ends; a width under 150
    // would not leave room for them.
    loom::Image* body = loom::Widgets::CreateShape(parent, "BigButton", {width, 150}, palette.darkColor,
                                                  loom::ShapeKind::RoundedRectangle, 75);
    body->Owner().SetActive(false);
    loom::Text* text = loom::Widgets::CreateText(&body->Owner(), "Caption", caption, loom::Theme::kTextTitle, {width, 150},
                                                 palette.lightColor, loom::TextAnchor::MiddleCenter, true);
    text->Rect()->Stretch();
    text->SetRaycastTarget(false);
    auto* pressable = body->Owner().AddComponent<UIButton>();
    pressable->SetTintTransition(false);
    pressable->objectsToScale.push_back(body->Rect());
    auto* big = body->Owner().AddComponent<BigButtonAnimationController>();
    big->_buttonBody = body;
    big->_buttonText = text;
    big->_button = pressable;
    body->Owner().SetActive(true);
    return big;
}

}  // namespace ScreenWidgets
