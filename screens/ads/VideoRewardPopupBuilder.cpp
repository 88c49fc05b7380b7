/*
 * Assembles the video reward popup from shapes and texts and connects it to its controller. Build
 * creates the tree under an inactive root, registers the pieces that follow the colour scheme with
 * a colour changer, hands the amount text and the watch button to the controller, and activates
 * the root at the end. RegisterTemplate makes the same construction available by name.
 */
#include "screens/ads/VideoRewardPopupBuilder.h"

#include "engine/runtime/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "screens/ads/VideoRewardPopupController.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/ColorManager.h"
#include "screens/colors/ColorSchemeChanger.h"
#include "screens/main/ScreenWidgets.h"

namespace VideoRewardPopupBuilder {

VideoRewardPopupController* Build(loom::SceneObject* parent) {
    const auto palette = ColorManager::Palette();
    const bool light = ColorManager::IsLightShown();
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "VideoRewardPopup", {1080, 1920});
    root->TransformAs<loom::RectTransform>()->Stretch();
    // Kept inactive until the last step, so the popup goes live only when its fields and click
    // handlers are in place.
    root->SetActive(false);
    auto* colors = root->AddComponent<LocalObjectsColorSchemeChanger>();

    loom::Image* dim = loom::Widgets::CreateShape(root, "Dim", {1080, 1920}, palette.darkColor.WithAlpha(0.6f),
                                                  loom::ShapeKind::Rectangle, 0);
    dim->Rect()->Stretch();
    loom::Image* card = loom::Widgets::CreateShape(root, "Card", {860, 700}, light ? palette.lightColor : palette.darkColor,
                                                   loom::ShapeKind::RoundedRectangle, loom::Theme::kCornerLarge);
    colors->_imagesToBeWhite.push_back(card);
    loom::Text* title = loom::Widgets::CreateText(&card->Owner(), "Title", "FREE COINS", loom::Theme::kTextTitle, {760, 90},
                                                  palette.darkColor, loom::TextAnchor::MiddleCenter, true);
    title->Rect()->SetAnchoredPosition({0, 240});
    colors->_textsToBeBlack.push_back(title);
    // The coin and its rim are left out of the colour changer's lists, so they are not recoloured
    // with the scheme.
    loom::Image* coin = loom::Widgets::CreateShape(&card->Owner(), "Coin", {170, 170}, loom::Theme::Light().coin,
                                                   loom::ShapeKind::Ellipse);
    coin->Rect()->SetAnchoredPosition({-100, 50});
    loom::Widgets::CreateShape(&coin->Owner(), "Rim", {112, 112}, loom::Color::FromHex(0xE0A526), loom::ShapeKind::Ellipse,
                               0, 10);
    // Created empty; the controller writes the reward into it in Start.
    loom::Text* amount = loom::Widgets::CreateText(&card->Owner(), "Amount", "", loom::Theme::kTextDisplay, {240, 150},
                                                   palette.darkColor, loom::TextAnchor::MiddleLeft, true);
    // The centres of coin and amount are 210 apart, and their half-widths are 85 and 120, which
    // leaves a gap of 5 between them.
    amount->Rect()->SetAnchoredPosition({110, 50});
    colors->_textsToBeBlack.push_back(amount);

    BigButtonAnimationController* watch = ScreenWidgets::BuildBigButton(&card->Owner(), "WATCH VIDEO", 600);
    watch->Owner().TransformAs<loom::RectTransform>()->SetAnchoredPosition({0, -200});

    loom::Image* close = loom::Widgets::CreateShape(&card->Owner(), "Close", {96, 96}, palette.darkColor, loom::ShapeKind::Ellipse);
    close->Rect()->SetAnchoredPosition({370, 290});
    colors->_imagesToBeBlack.push_back(close);
    // The two bytes are the UTF-8 form of the multiplication sign, used here as a cross.
    loom::Text* cross = loom::Widgets::CreateText(&close->Owner(), "Icon", "\xC3\x97", 64, {96, 96}, palette.lightColor,
                                                  loom::TextAnchor::MiddleCenter, true);
    // The cross covers the whole circle, so it is passed over for touches and the press lands on
    // the circle, which carries the button.
    cross->SetRaycastTarget(false);
    colors->_textsToBeWhite.push_back(cross);
    auto* closeButton = close->Owner().AddComponent<UIButton>();
    closeButton->SetTintTransition(false);
    closeButton->objectsToScale.push_back(close->Rect());

    auto* popup = root->AddComponent<VideoRewardPopupController>();
    popup->_coinsText = amount;
    popup->_buttonAnimationController = watch;
    // The handlers hold a handle instead of the raw pointer because the popup destroys itself when
    // it closes; a press arriving after that finds the handle empty and does nothing.
    loom::Handle<VideoRewardPopupController> h(popup);
    if (UIButton* press = watch->_button.Get()) press->OnClick().Add([h] {
        if (h) h->ButtonPressed();
    });
    closeButton->OnClick().Add([h] {
        if (h) h->CloseButtonPressed();
    });
    root->SetActive(true);
    return popup;
}

void RegisterTemplate() {
    // The template callback has to give back a scene object, so the controller's owner, which is
    // the popup's root, is returned.
    loom::Templates::Register(kTemplateName, [](loom::SceneObject* parent) { return &Build(parent)->Owner(); });
}

}  // namespace VideoRewardPopupBuilder
