/*
 * Builds three popups of the play scene as inactive element trees and joins each to the components
 * that run it. In each function the layer comes first, then the visible parts, whose pointers go
 * to a view component on the same layer. In the extra-words and win popups a controller sits
 * beside the view and takes the presses; the first-extra-word card sends its OK to the button
 * manager instead. Titles, cards and amount pills are pushed onto the lists of `colors` as they
 * are made, so `colors` must already exist.
 */
#include "screens/play/PlayPopupsBuilder.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/LocalizedTerms.h"
#include "game/views/ColorManager.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/small/WinPartsPool.h"
#include "screens/colors/MainSceneColorSchemeChanger.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/play/MainSceneButtonManager.h"
#include "screens/play/PlaySceneViews.h"
#include "screens/play/PlayWidgets.h"
#include "screens/popups/ExtraPopupController.h"
#include "screens/popups/WinBGObjectsController.h"
#include "screens/popups/WinPopupController.h"

using namespace loom;
using namespace PlayWidgets;

namespace PlayPopupsBuilder {

// Lays a dimmed layer under a centred card. The word is not known at build time, so its label
// stays empty and goes to the view. On the 560-high card, whose edges lie at 280 and -280, the
// title's box reaches up to 225 and the OK button down to -245.
SceneObject* BuildFirstExtraWord(SceneObject* popups, MainSceneColorSchemeChanger* colors, MainSceneButtonManager* buttons) {
    const auto palette = ColorManager::Palette();
    SceneObject* layer = Widgets::CreateElement(popups, "FirstExtraWord", {1080, 1920});
    RT(layer)->Stretch();
    Image* dim = Widgets::CreateShape(layer, "Dim", {1080, 1920}, palette.darkColor.WithAlpha(0.55f), ShapeKind::Rectangle, 0);
    dim->Rect()->Stretch();
    Image* card = Widgets::CreateShape(layer, "Card", {860, 560}, palette.lightColor, ShapeKind::RoundedRectangle,
                                       Theme::kCornerLarge);
    colors->_imagesToBeWhite.push_back(card);
    Text* title = Label(&card->Owner(), "Title", UpperTerm(LocalizedTerms::UI::YouFoundExtra()), Theme::kTextTitle, {760, 90}, palette.darkColor);
    title->Rect()->SetAnchoredPosition({0, 180});
    colors->_textsToBeBlack.push_back(title);
    Text* word = Label(&card->Owner(), "Word", "", Theme::kTextDisplay, {760, 130}, Theme::Light().accent);
    word->Rect()->SetAnchoredPosition({0, 50});
    Text* note = Label(&card->Owner(), "Note", LocalizedTerms::UI::ExtraWordsDesc(),
                       Theme::kTextCaption, {720, 100}, palette.darkColor, false);
    note->SetWrap(true);
    note->Rect()->SetAnchoredPosition({0, -60});
    colors->_textsToBeBlack.push_back(note);
    Button* ok = PillButton(&card->Owner(), "OK", UpperTerm(LocalizedTerms::UI::OK()), {300, 110}, {0, -190}, Theme::Light().accent, nullptr);
    // Inactive before the view is attached, so the view has its label and button manager before
    // the layer is first shown.
    layer->SetActive(false);
    auto* view = layer->AddComponent<FirstExtraWordView>();
    view->word = word;
    view->buttons = buttons;
    OnClick(ok, buttons, [](MainSceneButtonManager& b) { b.ExtraboxFirstTimeButtonPressed(); });
    return layer;
}

// The controller has to exist before the buttons, because their click handlers are bound to it.
// The view is bound last, when the parts it refers to have been made.
ExtraPopupController* BuildExtra(SceneObject* popups, MainSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    CanvasGroup* content = nullptr;
    SceneObject* layer = Widgets::CreateElement(popups, "ExtraPopup", {1080, 1920});
    RT(layer)->Stretch();
    layer->SetActive(false);
    // PopupLayer returns the body that the parts go under and hands back a CanvasGroup through
    // `content`, which the view receives below.
    SceneObject* body = PopupLayer(layer, "Layer", colors, &content, 0.97f);
    auto* popup = layer->AddComponent<ExtraPopupController>();
    auto* view = layer->AddComponent<ExtraPopupView>();

    Text* title = Label(body, "Title", UpperTerm(LocalizedTerms::UI::ExtraWords()), Theme::kTextTitle, {900, 100}, palette.darkColor);
    Place(&title->Owner(), {0.5f, 0.5f}, {0, 560});
    colors->_textsToBeBlack.push_back(title);
    Chest(body, "Box", 300, {0, 300});
    Image* pill = Shape(body, "Amount", {420, 120}, palette.darkColor, ShapeKind::RoundedRectangle, {0, 60}, 60);
    colors->_imagesToBeBlack.push_back(pill);
    Coin(&pill->Owner(), "Coin", 80, {-150, 0});
    // The text box spans -120 to 200 in a pill that ends at 210, beside a coin centred at -150.
    // Auto-sizing is there for long amounts, which have to stay inside that box.
    Text* kolvo = Label(&pill->Owner(), "Kolvo", "0", Theme::kTextTitle, {320, 110}, palette.lightColor);
    kolvo->Rect()->SetAnchoredPosition({40, 0});
    kolvo->SetAutoSize(true, 30);
    colors->_textsToBeWhite.push_back(kolvo);
    Image* progress = Bar(body, "Progress", {760, 44}, {0, -70}, palette.darkColor.WithAlpha(0.15f), Theme::Light().positive);
    Text* videoLabel = nullptr;
    // The two offers stand side by side: 340 wide at -190 and 190, they cover -360 to -20 and 20
    // to 360, leaving a gap of 40. Their labels start empty and go to the view as the bonus texts.
    Button* video = PillButton(body, "Video", "", {340, 110}, {-190, -220}, Theme::Light().highlight, &videoLabel);
    OnClick(video, popup, [](ExtraPopupController& p) { p.VideoButtonPressed(); });
    Text* shareLabel = nullptr;
    Button* share = PillButton(body, "Share", "", {340, 110}, {190, -220}, Theme::Light().accent, &shareLabel);
    OnClick(share, popup, [](ExtraPopupController& p) { p.ShareButtonPressed(); });
    BigButtonAnimationController* collect = ScreenWidgets::BuildBigButton(body, UpperTerm(LocalizedTerms::UI::Collect()), 560);
    RT(&collect->Owner())->SetAnchoredPosition({0, -420});
    // `_button` may come back null; then no press is bound, and the rest of the popup is still
    // built.
    if (auto* pressable = collect->_button.Get())
        OnClick(pressable, popup, [](ExtraPopupController& p) { p.CollectButtonPressed(); });

    // Designated initialisers must follow the declaration order of the struct's fields, so a new
    // field goes in at its declared place. One that is left out silently takes its default.
    view->Bind({.popup = popup,
                .content = content,
                .kolvoText = kolvo,
                .videoBonusText = videoLabel,
                .sharingBonusText = shareLabel,
                .progress = progress,
                .videoButton = &video->Owner(),
                .sharingButton = &share->Owner(),
                .collectButton = collect});
    return popup;
}

// Builds the regular and the daily face in one tree, their parts sharing the same area of the
// content. `parts` is filled step by step as the pieces are made and goes to the view at the end,
// while `out` carries the two controllers back to the caller. Siblings stack in creation order, so
// the backdrop, made first, lies behind the content.
Win BuildWin(SceneObject* popups, MainSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    Win out;
    SceneObject* layer = Widgets::CreateElement(popups, "WinPopup", {1080, 1920});
    RT(layer)->Stretch();
    layer->SetActive(false);
    SceneObject* backdrop = Widgets::CreateElement(layer, "Backdrop", {1080, 1920});
    RT(backdrop)->Stretch();
    Image* cover = Widgets::CreateShape(backdrop, "Cover", {1080, 1920}, palette.lightColor, ShapeKind::Rectangle, 0);
    cover->Rect()->Stretch();
    colors->_imagesToBeWhite.push_back(cover);
    SceneObject* bgObjects = Widgets::CreateElement(backdrop, "BGObjects", {1080, 1920});
    RT(bgObjects)->Stretch();
    // The decorations have an active state of their own: activating the popup's layer does not
    // show them.
    bgObjects->SetActive(false);
    out.background = bgObjects->AddComponent<WinBGObjectsController>();
    out.background->_selfSize = {1080, 1920};
    bgObjects->AddComponent<WinBGObjectsView>()->controller = out.background;
    SceneObject* body = Widgets::CreateElement(layer, "Content", {1080, 1920});
    RT(body)->Stretch();
    // The group sits on the content, so the cover, decorations and confetti in the backdrop are
    // outside it.
    CanvasGroup* content = body->AddComponent<CanvasGroup>();
    out.popup = layer->AddComponent<WinPopupController>();
    out.popup->_winBgObjectsController = out.background;
    auto* view = layer->AddComponent<WinPopupView>();
    WinPopupParts parts;
    parts.popup = out.popup;
    parts.content = content;

    // Made inside the backdrop and after the decorations, so the confetti lies over them but
    // behind the texts and buttons. The view gets the pool's scene object, which starts inactive.
    WinPartsPool* confetti = WinPartsPool::Create(backdrop, 40);
    confetti->Owner().SetActive(false);
    parts.confetti = &confetti->Owner();

    Text* caption = Label(body, "Caption", "", Theme::kTextDisplay, {1000, 140}, palette.darkColor);
    caption->SetAutoSize(true, 40);
    Place(&caption->Owner(), {0.5f, 0.5f}, {0, 620});
    colors->_textsToBeBlack.push_back(caption);
    parts.caption = caption;
    Text* sub = Label(body, "SubCaption", "", Theme::kTextTitle, {1000, 90}, Theme::Light().positive);
    Place(&sub->Owner(), {0.5f, 0.5f}, {0, 500});
    parts.subCaption = sub;
    Text* cheerUp = Label(body, "CheerUp", "", Theme::kTextBody, {1000, 80}, palette.darkColor, false);
    Place(&cheerUp->Owner(), {0.5f, 0.5f}, {0, 400});
    colors->_textsToBeBlack.push_back(cheerUp);
    parts.cheerUp = cheerUp;

    // The chest bar of the regular face.
    // Below the place of the chest that appears when it is full; the count sits on the bar's track.
    SceneObject* chestBlock = Widgets::CreateElement(body, "ChestRegular", {900, 160}, {0, -110});
    parts.chestContainer = chestBlock;
    Chest(chestBlock, "ChestLittle", 130, {-330, 0});
    parts.fillBar = Bar(chestBlock, "FillChest", {560, 64}, {80, 0}, palette.darkColor.WithAlpha(0.3f), Theme::Light().coin);
    // Bar returns the fill, and the track is the Image on its parent. This needs the fill to stay
    // a direct child of the track.
    colors->_tracks.emplace_back(parts.fillBar->Owner().Parent()->GetComponent<Image>());
    // A child of the block, not of the fill, and made after the bar, so it is drawn over the bar.
    // Both are centred on x = 80.
    Text* count = Label(chestBlock, "Count", "", Theme::kTextBody, {540, 60}, palette.darkColor);
    count->Rect()->SetAnchoredPosition({80, 0});
    colors->_textsToBeBlack.push_back(count);
    parts.chestCount = count;

    // The chest that appears when it is full, with its amount.
    SceneObject* chestNode = Chest(body, "ChestNode", 270, {0, 215});
    chestNode->SetActive(false);
    parts.chestNode = chestNode;
    // Placed relative to the chest: 215 - 175 = 40 in the content, so its lower edge at -10 stays
    // above the chest bar's block, whose top is -110 + 80 = -30.
    Image* amountPill = Shape(chestNode, "AmountPill", {240, 100}, palette.darkColor, ShapeKind::RoundedRectangle, {0, -175}, 50);
    colors->_imagesToBeBlack.push_back(amountPill);
    Coin(&amountPill->Owner(), "Coin", 66, {-70, 0});
    Text* amount = Label(&amountPill->Owner(), "Amount", "", Theme::kTextTitle, {140, 90}, palette.lightColor);
    amount->Rect()->SetAnchoredPosition({36, 0});
    colors->_textsToBeWhite.push_back(amount);
    parts.chestAmount = amount;

    // The daily face's reward.
    SceneObject* daily = Widgets::CreateElement(body, "YouWinDaily", {900, 300}, {0, 120});
    parts.dailyContainer = daily;
    Coin(daily, "Coin", 200, {-120, 0});
    // Left-aligned in a box that begins at 140 - 160 = -20, just where the 200-wide coin at -120
    // ends, so the number starts beside the coin however many digits it has.
    Text* dailyAmount = Label(daily, "Amount", "", Theme::kTextDisplay, {320, 160}, palette.darkColor, true, TextAnchor::MiddleLeft);
    dailyAmount->Rect()->SetAnchoredPosition({140, 0});
    colors->_textsToBeBlack.push_back(dailyAmount);
    parts.dailyAmount = dailyAmount;

    // Next, claim and OK all sit at {0, -330}, so they cover one another if more than one is
    // visible. The view receives all three.
    BigButtonAnimationController* next = ScreenWidgets::BuildBigButton(body, UpperTerm(LocalizedTerms::UI::Next()), 560);
    RT(&next->Owner())->SetAnchoredPosition({0, -330});
    parts.nextButton = next;
    if (auto* b = next->_button.Get()) OnClick(b, out.popup, [](WinPopupController& p) { p.NextButtonPressed(); });
    BigButtonAnimationController* claim = ScreenWidgets::BuildBigButton(body, UpperTerm(LocalizedTerms::UI::Collect()), 600);
    RT(&claim->Owner())->SetAnchoredPosition({0, -330});
    parts.claimButton = claim;
    if (auto* b = claim->_button.Get()) OnClick(b, out.popup, [](WinPopupController& p) { p.ClaimButtonPressed(); });
    BigButtonAnimationController* ok = ScreenWidgets::BuildBigButton(body, UpperTerm(LocalizedTerms::UI::OK()), 560);
    RT(&ok->Owner())->SetAnchoredPosition({0, -330});
    parts.dailyOkButton = ok;
    if (auto* b = ok->_button.Get()) OnClick(b, out.popup, [](WinPopupController& p) { p.OkButtonPressed(); });

    SceneObject* x2 = Widgets::CreateElement(body, "X2", {600, 30}, {0, -440});
    parts.x2Holder = x2;
    parts.x2Bar = Bar(x2, "X2Bar", {600, 26}, {}, palette.darkColor.WithAlpha(0.15f), Theme::Light().highlight);
    // The holder is switched off, not the bar's fill, so activating the holder brings track and
    // fill back together.
    x2->SetActive(false);

    Text* shareLabel = nullptr;
    Button* share = PillButton(body, "Share", "", {400, 110}, {0, -580}, Theme::Light().accent, &shareLabel);
    // The label is moved aside to make room for a fixed caption: the caption covers -170 to 50 and
    // the bonus text 40 to 180, within the pill's -200 to 200. The anchors are brought to one
    // point first, since only then is the size delta the actual size.
    shareLabel->Rect()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    shareLabel->Rect()->SetSizeDelta({140, 100});
    shareLabel->Rect()->SetAnchoredPosition({110, 0});
    Label(&share->Owner(), "Caption", UpperTerm(LocalizedTerms::UI::Share()), Theme::kTextBody, {220, 100}, Color::White())->Rect()->SetAnchoredPosition({-60, 0});
    parts.shareButton = &share->Owner();
    parts.shareText = shareLabel;
    OnClick(share, out.popup, [](WinPopupController& p) { p.ShareButtonPressed(); });

    // A part added to this popup has to be stored in `parts` before this call.
    view->Bind(parts);
    return out;
}

}  // namespace PlayPopupsBuilder
