/*
 * Builds the Daily page's object tree under content and wires it to a DailyViewController. Build
 * makes the header, the table and the line below it, and calls BuildCell once for each day of the
 * block. Texts are created empty and colours are starting values: the view controller and the
 * cells fill in both when the page is updated. Cells are stored in creation order, and the view
 * controller relies on a cell's position in that list to find its day.
 */
#include "screens/daily/DailyPageBuilder.h"

#include <string>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/ColorManager.h"
#include "screens/daily/DailyTableElementController.h"
#include "screens/daily/DailyViewController.h"
#include "screens/start/StartPageKit.h"

namespace DailyPageBuilder {
namespace {

constexpr float kCell = DailyTableElementController::kCellSize;
constexpr float kTableScale = 0.64f;
constexpr int kColumns = 5;

DailyTableElementController* BuildCell(loom::SceneObject* table, int index) {
    const auto palette = ColorManager::Palette();
    loom::SceneObject* root = loom::Widgets::CreateElement(table, fmt::format("Day{}", index + 1), {kCell, kCell});
    // The cell stays inactive until its parts exist and its controller's fields are set, so it is
    // not live half wired; the last step turns it on.
    root->SetActive(false);
    loom::Image* outline = loom::Widgets::CreateShape(root, "Outline", {kCell, kCell}, palette.disabledColor,
                                                     loom::ShapeKind::RoundedRectangle, 56, 8);
    outline->SetRaycastTarget(false);
    // The plate is the part left to receive presses. Each other shape and text in the cell turns
    // its raycast target off, so a label or the coin can't block the button.
    loom::Image* bg = loom::Widgets::CreateShape(root, "Bg", {kCell, kCell}, palette.lightColor,
                                                loom::ShapeKind::RoundedRectangle, 56);
    loom::Image* overlay = loom::Widgets::CreateShape(root, "Overlay", {kCell, kCell}, palette.darkColor.WithAlpha(0.12f),
                                                     loom::ShapeKind::RoundedRectangle, 56);
    overlay->SetRaycastTarget(false);
    loom::Text* day = loom::Widgets::CreateText(root, "DayNumber", "", 46, {270, 70}, palette.darkColor,
                                               loom::TextAnchor::MiddleCenter, true);
    day->Rect()->SetAnchoredPosition({0, 78});
    // The label holds a translated word and a number, so its length changes with the language;
    // auto-sizing lets it fit the fixed box.
    day->SetAutoSize(true, 24);
    day->SetRaycastTarget(false);

    // The check mark: a short and a long rounded stroke.
    loom::SceneObject* check = loom::Widgets::CreateElement(root, "Check", {160, 120}, {0, -30});
    // Size, position and angle work together: after turning, the short stroke's lower end lies
    // near (-11, -31) and the long one's near (-22, -37), so the rounded ends overlap in the
    // corner of the mark. Changing one value means working out the join again.
    loom::Image* shortStroke = loom::Widgets::CreateShape(check, "Short", {64, 22}, palette.darkColor,
                                                         loom::ShapeKind::RoundedRectangle, 11);
    shortStroke->Rect()->SetAnchoredPosition({-34, -8});
    shortStroke->GetTransform().SetLocalRotationZ(-45);
    shortStroke->SetRaycastTarget(false);
    loom::Image* longStroke = loom::Widgets::CreateShape(check, "Long", {120, 22}, palette.darkColor,
                                                        loom::ShapeKind::RoundedRectangle, 11);
    longStroke->Rect()->SetAnchoredPosition({18, 8});
    longStroke->GetTransform().SetLocalRotationZ(48);
    longStroke->SetRaycastTarget(false);

    // The reward: a coin and "+N".
    loom::SceneObject* reward = loom::Widgets::CreateElement(root, "Reward", {240, 90}, {0, -40});
    // The coin and its rim keep these colours in both looks: ChangeColorTo recolours the plate,
    // outline, texts and check mark, but not the coin.
    loom::Image* coin = loom::Widgets::CreateShape(reward, "Coin", {64, 64}, loom::Theme::Light().coin, loom::ShapeKind::Ellipse);
    coin->Rect()->SetAnchoredPosition({-62, 0});
    coin->SetRaycastTarget(false);
    loom::Image* rim = loom::Widgets::CreateShape(&coin->Owner(), "Rim", {42, 42}, loom::Color::FromHex(0xE0A526),
                                                 loom::ShapeKind::Ellipse, 0, 5);
    rim->SetRaycastTarget(false);
    loom::Text* amount = loom::Widgets::CreateText(reward, "Amount", "", 56, {150, 80}, palette.darkColor,
                                                  loom::TextAnchor::MiddleLeft, true);
    amount->Rect()->SetAnchoredPosition({40, 0});
    amount->SetRaycastTarget(false);

    auto* button = root->AddComponent<UIButton>();
    // ChangeColorTo paints the plate directly, so the button must not apply a tint of its own over
    // that colour.
    button->SetTintTransition(false);
    button->objectsToScale.push_back(bg->Rect());
    auto* cell = root->AddComponent<DailyTableElementController>();
    cell->_bg = bg;
    cell->_bgOverlay = overlay;
    cell->_outline = outline;
    cell->_dayNumberText = day;
    cell->_rewardText = amount;
    cell->_galka = check;
    cell->_rewardContainer = reward->TransformAs<loom::RectTransform>();
    cell->_button = button;
    // The callback holds a handle, not the raw pointer, and tests it, so a click arriving after
    // the cell is gone does nothing.
    button->OnClick().Add([h = loom::Handle<DailyTableElementController>(cell)] {
        if (h) h->PlayGame();
    });
    root->SetActive(true);
    return cell;
}

}  // namespace

DailyViewController* Build(loom::SceneObject* content) {
    const auto palette = ColorManager::Palette();
    loom::Text* header = loom::Widgets::CreateText(content, "Header", "", loom::Theme::kTextBody, {980, 80},
                                                  palette.darkColor, loom::TextAnchor::MiddleCenter, true);
    header->Rect()->SetAnchoredPosition({0, 420});
    header->SetAutoSize(true, 24);

    loom::SceneObject* holder = loom::Widgets::CreateElement(content, "TableHolder", {1000, 400}, {0, 130});
    // Scaling the holder shrinks the table inside it. Five cells of 290 with four gaps of 40 make
    // 1610 across, and two rows with one gap make 620 down; at 0.64 that is drawn about 1030 by
    // 397.
    holder->GetTransform().SetLocalScale({kTableScale, kTableScale, 1});
    loom::SceneObject* tableObject = loom::Widgets::CreateElement(holder, "Table", {kColumns * kCell + 4 * 40, 2 * kCell + 40});
    auto* grid = tableObject->AddComponent<loom::GridLayoutGroup>();
    // The slot stays kCell even for the playable cell, whose plate grows inside its own root, so
    // the neighbours don't move. The table's size above allows for two rows; a larger block would
    // need a taller table.
    grid->SetCellSize({kCell, kCell});
    grid->SetSpacing({40, 40});
    grid->SetConstraint(loom::GridLayoutGroup::Constraint::FixedColumnCount, kColumns);
    grid->SetChildAlignment(loom::TextAnchor::MiddleCenter);

    loom::Text* cantPlay = loom::Widgets::CreateText(content, "CantPlay", "", loom::Theme::kTextBody, {900, 160},
                                                    palette.darkColor, loom::TextAnchor::MiddleCenter);
    cantPlay->Rect()->SetAnchoredPosition({0, -190});

    auto* view = content->AddComponent<DailyViewController>();
    for (int i = 0; i < DailyViewController::kBlockSize; ++i) view->_dailyTableElementControllers.emplace_back(BuildCell(tableObject, i));
    view->_cantPlayText = cantPlay;
    view->_dayNumberAndTimeCouter = header;
    view->_table = tableObject->TransformAs<loom::RectTransform>();
    view->animator = StartPageKit::AddAppearAnimator(content);
    // Places the cells at once, now that all of them are children of the table.
    loom::LayoutRebuilder::ForceRebuildLayoutImmediate(view->_table.Get());
    return view;
}

}  // namespace DailyPageBuilder
