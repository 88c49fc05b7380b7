#include "screens/missions/MissionsPageBuilder.h"

#include <string>

#include <fmt/format.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/views/ColorManager.h"
#include "game/views/buttons/UIButton.h"
#include "screens/colors/StartSceneColorSchemeChanger.h"
#include "screens/layout/AspectFixes.h"
#include "screens/missions/MissionController.h"
#include "screens/missions/MissionsChecker.h"
#include "screens/missions/MissionsViewController.h"
#include "screens/start/StartPageKit.h"

namespace MissionsPageBuilder {
namespace {

namespace W = loom::Widgets;
using loom::Image;
using loom::SceneObject;
using loom::ShapeKind;
using loom::Text;
using loom::TextAnchor;

constexpr float kRowWidth = 960;
constexpr float kRowHeight = 210;
constexpr float kRowStep = 240;
constexpr float kRowsTop = 140;      // the first row's top below the page's top, under its caption
constexpr float kRowsTopTall = 190;  // on a very tall or very wide screen
constexpr float kTallScale = 1.06f;  // the rows on a very tall screen
constexpr float kBarWidth = 520;
constexpr float kBarHeight = 44;
constexpr float kOutX = 1250;  // far enough to leave a 1080-unit page on either side

// The row's send-off: out to the left, back in from the right with the next mission.
loom::AnimationClipPtr MoveClip() {
    auto clip = loom::AnimationClip::Create("move", 0.7f);
    clip->Key("Body:x", 0, 0, loom::Ease::InCubic).Key("Body:x", 0.3f, -kOutX, loom::Ease::Linear);
    clip->Key("Body:x", 0.31f, kOutX, loom::Ease::OutCubic).Key("Body:x", 0.7f, 0);
    clip->Event(0.3f, MissionController::kOutOfScreenEvent);
    clip->Event(0.7f, MissionController::kReturnedEvent);
    return clip;
}

loom::Animator* AddMoveAnimator(SceneObject* row) {
    auto* animator = row->AddComponent<loom::Animator>();
    animator->Player().AddClip(MoveClip());
    animator->AddState("Idle");
    animator->AddState("Move", "move");
    animator->SetDefaultState("Idle");
    using Condition = loom::Animator::Condition;
    animator->AddTransition({"*", "Move", {Condition{Condition::Kind::Trigger, MissionController::kMoveTrigger}}});
    return animator;
}

MissionController* BuildRow(SceneObject* content, int index, MissionsViewController* view, StartSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    const float y = static_cast<float>(kRows) * kRowStep / 2 - kRowHeight / 2 - static_cast<float>(index) * kRowStep;
    SceneObject* root = W::CreateElement(content, fmt::format("Mission{}", index + 1), {kRowWidth, kRowHeight}, {0, y});
    root->SetActive(false);
    SceneObject* body = W::CreateElement(root, "Body", {kRowWidth, kRowHeight});

    // A thin rule under the row (a large outlined card costs more to draw than the whole row).
    Image* card = W::CreateShape(body, "Rule", {kRowWidth, loom::Theme::kOutline}, palette.disabledColor,
                                 ShapeKind::RoundedRectangle, loom::Theme::kOutline / 2);
    card->Rect()->SetAnchoredPosition({0, -(kRowStep / 2)});
    card->SetRaycastTarget(false);
    card->Owner().SetActive(index < kRows - 1);

    // Fixed sizes: a text sized to fit would be measured again every frame.
    Text* description = W::CreateText(body, "Description", "", 38, {700, 100}, palette.darkColor, TextAnchor::MiddleLeft, true);
    description->Rect()->SetAnchoredPosition({-95, 44});
    description->SetRaycastTarget(false);

    // The progress bar: an outline, the filled part and "progress/target" beside it.
    SceneObject* bar = W::CreateElement(body, "ProgressBar", {700, 70}, {-95, -46});
    Image* track = W::CreateShape(bar, "Track", {kBarWidth, kBarHeight}, palette.darkColor, ShapeKind::RoundedRectangle,
                                  kBarHeight / 2, 5);
    track->Rect()->SetAnchoredPosition({-90, 0});
    track->SetRaycastTarget(false);
    Image* fill = W::CreateShape(bar, "Fill", {kBarWidth - 16, kBarHeight - 16}, palette.darkColor, ShapeKind::RoundedRectangle,
                                 (kBarHeight - 16) / 2);
    fill->Rect()->SetAnchoredPosition({-90, 0});
    fill->SetType(loom::ImageType::Filled);
    fill->SetFillMethod(loom::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);
    Text* progress = W::CreateText(bar, "Progress", "", 36, {170, 60}, palette.darkColor, TextAnchor::MiddleRight, true);
    progress->Rect()->SetAnchoredPosition({265, 0});
    progress->SetRaycastTarget(false);

    // The claim button in the bar's place.
    Image* claimBody = W::CreateShape(body, "Claim", {380, 88}, palette.darkColor, ShapeKind::RoundedRectangle, 44);
    claimBody->Rect()->SetAnchoredPosition({-255, -46});
    Text* claimText = W::CreateText(&claimBody->Owner(), "Label", "", 40, {350, 80}, palette.lightColor, TextAnchor::MiddleCenter, true);
    claimText->Rect()->Stretch();
    claimText->SetRaycastTarget(false);
    auto* claimButton = claimBody->Owner().AddComponent<UIButton>();
    claimButton->SetTintTransition(false);
    claimButton->objectsToScale.push_back(claimBody->Rect());
    claimButton->OnClick().Add([h = loom::Handle<MissionsViewController>(view), index] {
        if (MissionsViewController* page = h.Get()) page->ClaimButtonPressed(index);
    });
    claimBody->Owner().SetActive(false);

    // The reward: a coin over the amount.
    SceneObject* reward = W::CreateElement(body, "Reward", {180, 200}, {375, 0});
    Image* coin = W::CreateShape(reward, "Coin", {76, 76}, loom::Theme::Light().coin, ShapeKind::Ellipse);
    coin->Rect()->SetAnchoredPosition({0, 38});
    coin->SetRaycastTarget(false);
    Image* rim = W::CreateShape(&coin->Owner(), "Rim", {50, 50}, loom::Color::FromHex(0xE0A526), ShapeKind::Ellipse, 0, 6);
    rim->SetRaycastTarget(false);
    Text* amount = W::CreateText(reward, "Amount", "", 48, {180, 70}, palette.darkColor, TextAnchor::MiddleCenter, true);
    amount->Rect()->SetAnchoredPosition({0, -48});
    amount->SetRaycastTarget(false);

    if (colors) {
        colors->_imagesToBeBlack.push_back(track);
        colors->_imagesToBeBlack.push_back(fill);
        colors->_imagesToBeBlack.push_back(claimBody);
        colors->_textsToBeBlack.push_back(description);
        colors->_textsToBeBlack.push_back(progress);
        colors->_textsToBeBlack.push_back(amount);
        colors->_textsToBeWhite.push_back(claimText);
    }

    auto* row = root->AddComponent<MissionController>();
    row->rowIndex = index;
    row->_description = description;
    row->_progressBar = bar;
    row->_movingBar = fill;
    row->_progressText = progress;
    row->_claimButton = &claimBody->Owner();
    row->_claimText = claimText;
    row->_rewardText = amount;
    row->animator = AddMoveAnimator(root);
    root->SetActive(true);
    return row;
}

}  // namespace

MissionsViewController* Build(SceneObject* content, StartSceneColorSchemeChanger* colors) {
    auto* view = content->AddComponent<MissionsViewController>();
    // The rows hang from the page's top; a very tall screen has them a little lower and larger.
    SceneObject* rows = W::CreateElement(content, "Rows", {kRowWidth, static_cast<float>(kRows) * kRowStep});
    rows->SetActive(false);
    auto* rowsRect = rows->TransformAs<loom::RectTransform>();
    rowsRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rowsRect->SetPivot({0.5f, 1});
    rowsRect->SetAnchoredPosition({0, -kRowsTop});
    rows->AddComponent<iPhoneXFix>()->objects.push_back({rowsRect, {0, -kRowsTop}, {0, -kRowsTopTall}});
    auto* scale = rows->AddComponent<iPhoneXAutoScale>();
    scale->_scaleOnPortrait = true;
    scale->_portraitScaleFactor = kTallScale;
    for (int i = 0; i < kRows; ++i) view->missionControllers.emplace_back(BuildRow(rows, i, view, colors));
    rows->SetActive(true);
    view->animator = StartPageKit::AddAppearAnimator(content);
    return view;
}

SceneObject* AddBadge(SceneObject* tab) {
    // The checker lives on a holder that wakes once the dot is set, so its first check already shows it.
    SceneObject* holder = W::CreateElement(tab, "MissionsBadge", {30, 30}, {44, 74});
    holder->SetActive(false);
    Image* badge = W::CreateShape(holder, "Badge", {30, 30}, loom::Theme::Light().negative, ShapeKind::Ellipse);
    badge->SetRaycastTarget(false);
    badge->Owner().SetActive(false);
    // On a very tall or very wide screen the dot sits a little further out.
    holder->AddComponent<iPhoneXAutoMove>()->_offset = {4, 4, 0};
    auto* checker = holder->AddComponent<MissionsChecker>();
    checker->sign = &badge->Owner();
    holder->SetActive(true);
    return &badge->Owner();
}

}  // namespace MissionsPageBuilder
