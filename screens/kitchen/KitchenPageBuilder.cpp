/*
 * Builds the kitchen page's object tree under content and hands its parts to the
 * KitchenViewController it adds there. A press goes from a UIButton through a handle, looked up at
 * press time, to a method of that controller or of a DishComponentController. Many parts that
 * follow the look join the colour changer's lists as they are made. Component buttons come later,
 * from the function stored in _componentPrefab. The order of creation matters, because the arrows
 * are fetched by their position among content's children.
 */
#include "screens/kitchen/KitchenPageBuilder.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/LocalizedTerms.h"
#include "game/views/ColorManager.h"
#include "game/views/DotsObjectController.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/kit/PopupKit.h"
#include "screens/colors/StartSceneColorSchemeChanger.h"
#include "screens/kitchen/DishComponentController.h"
#include "screens/kitchen/KitchenPictures.h"
#include "screens/kitchen/KitchenViewController.h"
#include "screens/start/StartPageKit.h"

namespace KitchenPageBuilder {
namespace {

using loom::Image;
using loom::RectTransform;
using loom::SceneObject;
using loom::ShapeKind;
using loom::Text;
using loom::TextAnchor;
namespace W = loom::Widgets;

// Half the picture's size is 260, which puts the dots at 330 - 260 - 30 = 40, the timer at -20 and
// the share button at 580. Changing the first two constants moves all three along with the
// picture.
constexpr float kPictureY = 330;
constexpr float kPictureSize = 520;
constexpr float kComponentSize = 170;
constexpr float kComponentsY = -150;

RectTransform* RT(SceneObject* o) { return o->TransformAs<RectTransform>(); }

// scaled may be null: the button then lists no object to scale, as for the arrows and the info
// panel's background.
UIButton* MakeButton(SceneObject* object, Image* scaled) {
    auto* button = object->AddComponent<UIButton>();
    button->SetTintTransition(false);
    if (scaled) button->objectsToScale.push_back(scaled->Rect());
    return button;
}

template <class F>
void OnClick(UIButton* button, KitchenViewController* view, F action) {
    // The listener keeps a handle instead of the raw view pointer and asks it again on each press,
    // so a press that finds no view does nothing.
    button->OnClick().Add([h = loom::Handle<KitchenViewController>(view), action] {
        if (KitchenViewController* v = h.Get()) action(*v);
    });
}

// A chevron of two rounded bars pointing left (-1) or right (+1).
UIButton* Arrow(SceneObject* parent, const std::string& name, float side, StartSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    // This clear rectangle is larger than the chevron and takes the presses. The bars have
    // raycasts off so that they don't catch a press meant for it.
    Image* hit = W::CreateShape(parent, name, {140, 200}, {0, 0, 0, 0}, ShapeKind::Rectangle);
    hit->Rect()->SetAnchoredPosition({side * 440, kPictureY});
    SceneObject* holder = W::CreateElement(&hit->Owner(), "Chevron", {80, 120});
    for (int i = 0; i < 2; ++i) {
        const float up = i == 0 ? 1.0f : -1.0f;
        Image* bar = W::CreateShape(holder, i == 0 ? "Upper" : "Lower", {70, 18}, palette.darkColor, ShapeKind::RoundedRectangle, 9);
        bar->Rect()->SetAnchoredPosition({0, up * 22});
        // For the left arrow, side is -1: the upper bar turns by -1 * 1 * -45 = 45 degrees and the
        // lower by -45, so their left ends meet in a point. With side 1 both signs flip and the
        // point is on the right.
        bar->GetTransform().SetLocalRotationZ(side * up * -45);
        bar->SetRaycastTarget(false);
        colors->_imagesToBeBlack.push_back(bar);
    }
    return MakeButton(&hit->Owner(), nullptr);
}

// The template of a component button: the picture, and the badge of an unrevealed level.
DishComponentController* ComponentButton(SceneObject* parent, loom::Handle<KitchenViewController> view) {
    SceneObject* root = W::CreateElement(parent, "Component", {kComponentSize, kComponentSize});
    // The root stays inactive until its handles and click listener are set, so the button is not
    // active half wired.
    root->SetActive(false);
    // The root's own clear image is the press target; the picture, the badge and its mark all have
    // raycasts off.
    Image* hit = root->AddComponent<Image>();
    hit->SetColor({0, 0, 0, 0});
    Image* pic = W::CreateShape(root, "Pic", {kComponentSize, kComponentSize}, loom::Color::White(), ShapeKind::Rectangle);
    pic->SetRaycastTarget(false);
    pic->SetPreserveAspect(true);
    // Until it is found the frame takes the look's foreground colour.
    if (ColorManager* colors = ColorManager::instance.Get()) pic->SetMaterial(colors->normalUIMaterial);
    Image* badge = W::CreateShape(root, "Badge", {50, 50}, loom::Theme::Light().negative, ShapeKind::Ellipse);
    badge->Rect()->SetAnchoredPosition({62, 62});
    badge->SetRaycastTarget(false);
    Text* mark = W::CreateText(&badge->Owner(), "Mark", "?", 36, {50, 50}, loom::Color::White(), TextAnchor::MiddleCenter, true);
    mark->Rect()->Stretch();
    mark->SetRaycastTarget(false);
    auto* component = root->AddComponent<DishComponentController>();
    component->_pic = pic;
    component->_infoPic = &badge->Owner();
    component->_button = MakeButton(root, pic);
    component->kitchenViewController = view;
    component->_button->OnClick().Add([h = loom::Handle<DishComponentController>(component)] {
        if (h) h->OnPress();
    });
    root->SetActive(true);
    // The row's layout group places its children, so the layout is rebuilt here at once and the
    // new button has its position when the caller gets it, without waiting for a later layout
    // pass.
    loom::LayoutRebuilder::ForceRebuildLayoutImmediate(RT(parent));
    return component;
}

// The info panel under the component row: the level that carries the word, or the offer to reveal it.
void InfoPanel(SceneObject* content, KitchenViewController* view, StartSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    // The centre is at -150 - 170 = -320. With half a height of 65 the top is at -255, while the
    // row's lower edge is at -150 - 85 = -235; the tail points across the gap of 20.
    SceneObject* panel = W::CreateElement(content, "InfoPanel", {700, 130}, {0, kComponentsY - 170});
    Image* bg = W::CreateShape(panel, "Bg", {700, 130}, palette.darkColor, ShapeKind::RoundedRectangle, 40);
    colors->_imagesToBeBlack.push_back(bg);
    // The background is itself a button, so a press on the panel beside the reveal button goes to
    // InfoBGButtonPressed, while one on the reveal button goes to InfoButtonPressed.
    OnClick(MakeButton(&bg->Owner(), nullptr), view, [](KitchenViewController& v) { v.InfoBGButtonPressed(); });
    Image* tail = W::CreateShape(panel, "Tail", {44, 44}, palette.darkColor, ShapeKind::RoundedRectangle, 6);
    tail->Rect()->SetAnchoredPosition({0, 62});
    tail->GetTransform().SetLocalRotationZ(45);
    tail->SetRaycastTarget(false);
    // Index 0 puts the tail before Bg, so the background is drawn over it and just the tip shows.
    // The turned square has half a diagonal of about 31 and is centred at 62, so the tip reaches
    // about 93, above the panel's edge at 65.
    tail->Owner().SetSiblingIndex(0);
    colors->_imagesToBeBlack.push_back(tail);

    // Opened: "Find it on level N".
    SceneObject* opened = W::CreateElement(panel, "Opened", {700, 130});
    Text* find = W::CreateText(opened, "Find", LocalizedTerms::UI::FindItOnLvl(), 40, {520, 100}, palette.lightColor, TextAnchor::MiddleRight);
    find->Rect()->SetAnchoredPosition({-70, 0});
    find->SetAutoSize(true, 22);
    find->SetRaycastTarget(false);
    colors->_textsToBeWhite.push_back(find);
    // The number has a text of its own, so it can be set through _levelText without touching the
    // localized phrase beside it.
    Text* level = W::CreateText(opened, "Level", "", 56, {140, 100}, palette.lightColor, TextAnchor::MiddleCenter, true);
    level->Rect()->SetAnchoredPosition({270, 0});
    level->SetRaycastTarget(false);
    colors->_textsToBeWhite.push_back(level);

    // Closed: the level is hidden; a press on the coin pays to reveal it.
    SceneObject* closed = W::CreateElement(panel, "Closed", {700, 130});
    Text* ask = W::CreateText(closed, "Find", LocalizedTerms::UI::FindItOnLvl(), 40, {420, 100}, palette.lightColor, TextAnchor::MiddleRight);
    ask->Rect()->SetAnchoredPosition({-120, 0});
    ask->SetAutoSize(true, 22);
    ask->SetRaycastTarget(false);
    colors->_textsToBeWhite.push_back(ask);
    // The opened and closed groups have the same size and place in the panel, and both are left
    // active here. The controller receives both objects, so which one shows is its choice.
    Image* reveal = W::CreateShape(closed, "Reveal", {210, 90}, palette.lightColor, ShapeKind::RoundedRectangle, 45);
    reveal->Rect()->SetAnchoredPosition({220, 0});
    colors->_imagesToBeWhite.push_back(reveal);
    PopupKit::CoinIcon(&reveal->Owner(), "Coin", 56)->Rect()->SetAnchoredPosition({-58, 0});
    Text* price = W::CreateText(&reveal->Owner(), "Price", "", 44, {110, 80}, palette.darkColor, TextAnchor::MiddleCenter, true);
    price->Rect()->SetAnchoredPosition({34, 0});
    price->SetRaycastTarget(false);
    colors->_textsToBeBlack.push_back(price);
    // The same image takes the press and is the object to scale. The coin and the price are its
    // children, so they scale with it.
    OnClick(MakeButton(&reveal->Owner(), reveal), view, [](KitchenViewController& v) { v.InfoButtonPressed(); });

    // Hidden last, after the groups are built; the controller gets the panel as _infoBG and can
    // show it from there.
    panel->SetActive(false);
    view->_infoBG = panel;
    view->_infoBGOpened = opened;
    view->_infoBGClosed = closed;
    view->_infoBGHvost = tail->Rect();
    view->_priceText = price;
    view->_levelText = level;
}

}  // namespace

// Both pointers must be non-null, since they are used without a test. The controller is added
// first because the click listeners and the component template need a handle to it; its fields are
// filled as the parts appear and are complete on return.
KitchenViewController* Build(SceneObject* content, StartSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    auto* view = content->AddComponent<KitchenViewController>();
    const loom::Handle<KitchenViewController> handle(view);

    // The picture: the frame, and the dish over it revealed by the material's mask.
    SceneObject* pictureBox = W::CreateElement(content, "Picture", {kPictureSize, kPictureSize}, {0, kPictureY});
    Image* frame = W::CreateShape(pictureBox, "Frame", {kPictureSize, kPictureSize}, palette.darkColor, ShapeKind::Rectangle);
    frame->SetRaycastTarget(false);
    frame->SetPreserveAspect(true);
    colors->_imagesToBeBlack.push_back(frame);
    Image* dish = W::CreateShape(pictureBox, "Dish", {kPictureSize, kPictureSize}, loom::Color::White(), ShapeKind::Rectangle);
    dish->SetRaycastTarget(false);
    dish->SetPreserveAspect(true);
    // The dish image and the controller are given the same material, so what is changed through
    // _mainImageMaterial shows in the dish. The frame below it has no part in this.
    view->_mainImageMaterial = loom::Material::Create("KitchenDish");
    dish->SetMaterial(view->_mainImageMaterial);
    view->_mainImage = dish;
    view->_mainImageFrame = frame;
    view->_mainImageContainer = RT(pictureBox);

    OnClick(Arrow(content, "Left", -1, colors), view, [](KitchenViewController& v) { v.LeftButtonPressed(); });
    OnClick(Arrow(content, "Right", 1, colors), view, [](KitchenViewController& v) { v.RightButtonPressed(); });
    // Arrow adds exactly one child to content, so after the two calls the left arrow is the last
    // child but one and the right arrow the last. Adding another child to content before these two
    // lines would make them fetch the wrong object, or a null button.
    view->_leftArrow = content->Child(content->ChildCount() - 2)->GetComponent<UIButton>();
    view->_rightArrow = content->Child(content->ChildCount() - 1)->GetComponent<UIButton>();

    // The page dots.
    SceneObject* dotsObject = W::CreateElement(content, "Dots", {900, 30}, {0, kPictureY - kPictureSize / 2 - 30});
    auto* dots = dotsObject->AddComponent<DotsObjectController>();
    dots->currentPageColor = palette.darkColor;
    dots->otherPageColor = palette.disabledColor;
    dots->dotSize = 18;
    dots->dotSpacing = 12;
    view->_dots = dots;

    // The timer block: a coin and the coins cooked so far.
    SceneObject* timer = W::CreateElement(content, "Timer", {300, 80}, {0, kPictureY - kPictureSize / 2 - 90});
    PopupKit::CoinIcon(timer, "Coin", 64)->Rect()->SetAnchoredPosition({-100, 0});
    Text* coins = W::CreateText(timer, "Coins", "", 52, {200, 80}, palette.darkColor, TextAnchor::MiddleLeft, true);
    coins->Rect()->SetAnchoredPosition({40, 0});
    coins->SetRaycastTarget(false);
    colors->_textsToBeBlack.push_back(coins);
    // The timer starts hidden, as the share button does below. Both are handed over as whole
    // objects, so switching one takes its coin and text along.
    timer->SetActive(false);
    view->_timerBlock = timer;
    view->_coinText = coins;

    // The share button at the picture's upper right.
    Image* share = W::CreateShape(content, "Share", {170, 80}, palette.darkColor, ShapeKind::RoundedRectangle, 40);
    share->Rect()->SetAnchoredPosition({330, kPictureY + kPictureSize / 2 - 10});
    colors->_imagesToBeBlack.push_back(share);
    PopupKit::CoinIcon(&share->Owner(), "Coin", 50)->Rect()->SetAnchoredPosition({-44, 0});
    Text* shareText = W::CreateText(&share->Owner(), "Reward", "", 40, {100, 70}, palette.lightColor, TextAnchor::MiddleCenter, true);
    shareText->Rect()->SetAnchoredPosition({30, 0});
    shareText->SetRaycastTarget(false);
    colors->_textsToBeWhite.push_back(shareText);
    OnClick(MakeButton(&share->Owner(), share), view, [](KitchenViewController& v) { v.ShareButtonPressed(); });
    share->Owner().SetActive(false);
    view->_shareButton = &share->Owner();
    view->_shareText = shareText;

    // The component row, filled from the template.
    SceneObject* row = W::CreateElement(content, "Components", {900, kComponentSize}, {0, kComponentsY});
    auto* layout = row->AddComponent<loom::HorizontalLayoutGroup>();
    layout->SetSpacing(40);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    view->_componentsContainer = RT(row);
    // The handle is captured by value and the parent arrives with the call, so this can run long
    // after Build has returned. colors is not captured: component buttons don't join its lists,
    // and their frames follow the look through normalUIMaterial.
    view->_componentPrefab = [handle](SceneObject* parent) { return ComponentButton(parent, handle); };

    InfoPanel(content, view, colors);

    // The line under the row: how a kitchen's components are found (or, for a subscription dish, the
    // upper text in its place).
    SceneObject* info = W::CreateElement(content, "InfoText", {940, 200}, {0, kComponentsY - 330});
    Text* lower = W::CreateText(info, "Lower", "", loom::Theme::kTextBody, {940, 160}, palette.darkColor, TextAnchor::MiddleCenter);
    lower->SetAutoSize(true, 24);
    colors->_textsToBeBlack.push_back(lower);
    // A child of content and not of InfoText, so hiding the lower line's object leaves this one
    // alone, and the other way round.
    Text* upper = W::CreateText(content, "UpperInfo", "", loom::Theme::kTextBody, {940, 160}, palette.darkColor, TextAnchor::MiddleCenter);
    upper->Rect()->SetAnchoredPosition({0, kComponentsY});
    upper->SetAutoSize(true, 24);
    upper->Owner().SetActive(false);
    colors->_textsToBeBlack.push_back(upper);
    view->_infoTextObject = info;
    view->_infoText = lower;
    view->_infoTextUpper = upper;

    // Kept on the view, from which KitchenStartPage::Build takes it as its own return value.
    view->animator = StartPageKit::AddAppearAnimator(content);
    return view;
}

}  // namespace KitchenPageBuilder
