/*
 * Builds the daily bonus popup as a tree of scene objects and wires it to its controller. Build
 * makes the cover and the panel, then fills the panel from top to bottom with the title, three
 * digit cards, a message, the offer bar and the main button. Pieces that follow the colour scheme
 * are registered with a colour changer as they are made. The parts the controller works with are
 * handed to it near the end, together with the animator that plays the closing animation.
 */
#include "screens/bonus/DailyBonusPopupBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/Localization.h"
#include "screens/bonus/CardDailyScript.h"
#include "screens/bonus/DailyBonusPopupController.h"
#include "screens/bonus/DailyCardPictures.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/ColorManager.h"
#include "screens/bonus/PopupColorSchemeChanger.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/popups/PopUpHelper.h"

namespace DailyBonusPopupBuilder {
namespace {

using loom::Image;
using loom::ShapeKind;
using loom::Text;
using loom::Widgets::CreateShape;
using loom::Widgets::CreateText;

// An empty translation falls back to the English title, so the ribbon is never blank.
std::string TitleText() {
    std::string title = Localization::GetTranslation("UI/DailyBonus");
    return title.empty() ? std::string("Daily bonus") : title;
}

// The fade and shrink of the popup's "Disappear" state.
void AddAnimator(loom::SceneObject* root, loom::CanvasGroup* group) {
    auto* animator = root->AddComponent<loom::Animator>();
    auto disappear = loom::AnimationClip::Create("daily_bonus_disappear", 0.4f);
    // The panel reaches 0.9 of its size at 0.35 s, slightly before the fade ends at 0.4 s.
    disappear->Key("Panel:scale", 0, 1, loom::Ease::InBack).Key("Panel:scale", 0.35f, 0.9f);
    disappear->Key("groupAlpha", 0, 1, loom::Ease::InQuad).Key("groupAlpha", 0.4f, 0);
    animator->Player().AddClip(disappear);
    // "groupAlpha" has no object path as "Panel:scale" does, so this setter carries its value to
    // the canvas group. The handle turns the call into nothing once the group is gone.
    animator->Player().Bind("groupAlpha", [h = loom::Handle<loom::CanvasGroup>(group)](float v) {
        if (h) h->SetAlpha(v);
    });
    animator->AddState("Shown");
    animator->AddState("Disappear", "daily_bonus_disappear");
    // "Disappear" names both the target state and the trigger that leads to it; the controller's
    // code has to use the same spelling.
    animator->AddTransition({"Shown", "Disappear", {{loom::Animator::Condition::Kind::Trigger, "Disappear"}}});
    // The way back lets one popup instance be shown again after it has closed. "Shown" is added
    // without a clip of its own.
    animator->AddTransition({"Disappear", "Shown", {{loom::Animator::Condition::Kind::Trigger, "Show"}}});
    animator->SetDefaultState("Shown");
}

CardDailyScript* BuildCard(loom::SceneObject* parent, const std::string& name, float x,
                           PopupColorSchemeChanger* colors) {
    Image* body = CreateShape(parent, name, {220, 290}, ColorManager::Palette().darkColor,
                              ShapeKind::RoundedRectangle, loom::Theme::kCornerMedium);
    body->Rect()->SetAnchoredPosition({x, 0});
    body->SetRaycastTarget(false);
    colors->_imagesToBeBlack.push_back(body);
    // A thin band across the middle: the hinge of the rolling wheel.
    Image* hinge = CreateShape(&body->Owner(), "Hinge", {220, 4}, ColorManager::Palette().lightColor.WithAlpha(0.25f),
                               ShapeKind::Rectangle, 0);
    hinge->SetRaycastTarget(false);
    colors->_imagesToBeWhite.push_back(hinge);
    Image* face = CreateShape(&body->Owner(), "Digit", {static_cast<float>(DailyCardPictures::kWidth),
                                                        static_cast<float>(DailyCardPictures::kHeight)},
                              ColorManager::Palette().lightColor, ShapeKind::Rectangle, 0);
    face->SetRaycastTarget(false);
    // front() needs at least one picture in the list.
    face->SetSprite(DailyCardPictures::Numbers().front());
    colors->_imagesToBeWhite.push_back(face);

    // The card stays off while its fields are filled, because CardDailyScript's Awake clones
    // cardMaterial, puts it on the face and shows the first of numbers. Awake running earlier
    // would find the material, the face and the pictures unset.
    body->Owner().SetActive(false);
    auto* card = body->Owner().AddComponent<CardDailyScript>();
    card->card = face;
    card->numbers = DailyCardPictures::Numbers();
    card->frameRateCurve = DailyCardPictures::FlipCurve();
    card->cardMaterial = loom::Material::Create("DailyCard");
    body->Owner().SetActive(true);
    return card;
}

}  // namespace

DailyBonusPopupController* Build(loom::SceneObject* parent) {
    const auto palette = ColorManager::Palette();
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "DailyBonusPopup", {1080, 1920});
    root->TransformAs<loom::RectTransform>()->Stretch();
    // Build does not switch the root on again, so the code that shows the popup has to do it.
    root->SetActive(false);
    // Sitting on the root, the group fades the cover and the panel together, while the scale in
    // the closing clip applies to the panel alone.
    auto* group = root->AddComponent<loom::CanvasGroup>();
    // The palette colours used below are those of the moment of building; later scheme changes
    // reach a piece only through this component. The coins, the gold bar and the cover are not
    // registered and keep their colours.
    auto* colors = root->AddComponent<PopupColorSchemeChanger>();

    Image* cover = CreateShape(root, "Cover", {1080, 1920}, loom::Color(0, 0, 0, 0.55f), ShapeKind::Rectangle, 0);
    cover->Rect()->Stretch();  // takes the touches behind the popup

    Image* panel = CreateShape(root, "Panel", {900, 1120}, palette.lightColor, ShapeKind::RoundedRectangle,
                               loom::Theme::kCornerLarge);
    panel->Rect()->SetAnchoredPosition({0, 40});
    colors->_imagesToBeWhite.push_back(panel);
    panel->Owner().AddComponent<PopUpHelper>();
    // The title, cards, message, bar and button all hang under the panel, so they shrink with it
    // when the popup closes.
    loom::SceneObject* p = &panel->Owner();

    // Title ribbon with a coin on each side.
    Text* title = CreateText(p, "Title", TitleText(), loom::Theme::kTextTitle, {760, 100}, palette.darkColor,
                             loom::TextAnchor::MiddleCenter, true);
    title->Rect()->SetAnchoredPosition({0, 440});
    title->SetAutoSize(true, 36);
    colors->_textsToBeBlack.push_back(title);
    for (float side : {-1.0f, 1.0f}) {
        Image* coin = CreateShape(p, "Coin", {90, 90}, loom::Theme::Light().coin, ShapeKind::Ellipse);
        // The side factor gives x = -360 and x = 360, both at the title's height.
        coin->Rect()->SetAnchoredPosition({side * 360, 440});
        coin->SetRaycastTarget(false);
        Image* rim = CreateShape(&coin->Owner(), "Rim", {60, 60}, loom::Color::FromHex(0xE0A526), ShapeKind::Ellipse, 0, 6);
        rim->SetRaycastTarget(false);
    }
    Image* rule = CreateShape(p, "Rule", {640, 6}, palette.darkColor.WithAlpha(0.15f), ShapeKind::RoundedRectangle, 3);
    rule->Rect()->SetAnchoredPosition({0, 370});
    // The alpha repeats the one the shape was created with; change both together, or the line's
    // strength will differ once the scheme is applied. The tray and the bar track follow the same
    // rule.
    colors->AddSoft(rule, 0.15f);

    // The three cards on a tray.
    loom::SceneObject* cards = loom::Widgets::CreateElement(p, "Cards", {740, 320}, {0, 160});
    Image* tray = CreateShape(cards, "Tray", {760, 340}, palette.darkColor.WithAlpha(0.08f), ShapeKind::RoundedRectangle,
                              loom::Theme::kCornerLarge);
    tray->SetRaycastTarget(false);
    colors->AddSoft(tray, 0.08f);
    // Cards 220 wide at a spacing of 240 leave gaps of 20, and the row takes 700 of the 740 units
    // of its element.
    CardDailyScript* c1 = BuildCard(cards, "Card1", -240, colors);
    CardDailyScript* c2 = BuildCard(cards, "Card2", 0, colors);
    CardDailyScript* c3 = BuildCard(cards, "Card3", 240, colors);

    Text* message = CreateText(p, "Message", "", loom::Theme::kTextBody, {780, 170}, palette.darkColor,
                               loom::TextAnchor::MiddleCenter);
    message->Rect()->SetAnchoredPosition({0, -90});
    message->SetWrap(true);
    message->SetAutoSize(true, 28);
    colors->_textsToBeBlack.push_back(message);

    // The doubling offer's bar: a track and a gold fill that shrinks to the left.
    Image* track = CreateShape(p, "BarTrack", {640, 36}, palette.darkColor.WithAlpha(0.15f), ShapeKind::RoundedRectangle, 18);
    track->Rect()->SetAnchoredPosition({0, -225});
    colors->AddSoft(track, 0.15f);
    // A child of the track with the same size, so a full bar covers the track and hiding the track
    // hides both.
    Image* bar = CreateShape(&track->Owner(), "Bar", {640, 36}, loom::Theme::Light().coin, ShapeKind::RoundedRectangle, 18);
    bar->SetType(loom::ImageType::Filled);
    bar->SetFillMethod(loom::FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    // Starts full. The fill amount is a fraction of the width, so 0.25 would leave 160 of the 640
    // units.
    bar->SetFillAmount(1);
    // The bar starts hidden; the controller receives the track as _barRoot and the fill as
    // _barImage, so it can treat visibility and progress separately.
    track->Owner().SetActive(false);

    // Created without a label, and the message above without text: neither has wording until
    // something sets it after Build.
    BigButtonAnimationController* big = ScreenWidgets::BuildBigButton(p, "", 560);
    big->Owner().TransformAs<loom::RectTransform>()->SetAnchoredPosition({0, -390});

    auto* popup = root->AddComponent<DailyBonusPopupController>();
    popup->_mainPopupButton = &big->Owner();
    popup->_buttonAnimationController = big;
    popup->_barImage = bar;
    popup->_barRoot = &track->Owner();
    popup->_text = message;
    popup->card1 = c1;
    popup->card2 = c2;
    popup->card3 = c3;
    AddAnimator(root, group);
    // Must follow AddAnimator, which adds the component looked up here.
    popup->animator = root->GetComponent<loom::Animator>();
    if (UIButton* pressable = big->_button.Get())
        pressable->OnClick().Add([h = loom::Handle<DailyBonusPopupController>(popup)] {
            if (h) h->ButtonPressed();
        });
    return popup;
}

}  // namespace DailyBonusPopupBuilder
