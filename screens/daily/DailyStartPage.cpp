/*
 * Plugs the Daily page into the start scene: its tab's label, icon, timer and badge, and the page
 * body. The parts it creates are handed to the shared button manager and colour applier in the
 * context, which work with them from then on. The page object itself keeps no state.
 */
#include "screens/daily/DailyStartPage.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/services/LocalizedTerms.h"
#include "game/views/ColorManager.h"
#include "screens/colors/StartSceneColorSchemeChanger.h"
#include "screens/daily/DailyPageBuilder.h"
#include "screens/daily/DailyViewController.h"
#include "screens/start/StartPageKit.h"
#include "screens/start/StartSceneButtonManager.h"

using loom::ShapeKind;

std::string DailyStartPage::TabLabel() const { return LocalizedTerms::UI::Daily(); }

loom::Image* DailyStartPage::DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) {
    using StartPageKit::IconPart;
    // A calendar drawn from five shapes: the sheet, its top bar, two pegs and one marked day. Just
    // the sheet is returned to the caller.
    loom::Image* frame = IconPart(holder, "Frame", {76, 70}, {0, -6}, ShapeKind::RoundedRectangle, 14, ink, colors, 7);
    IconPart(holder, "Top", {76, 18}, {0, 20}, ShapeKind::RoundedRectangle, 8, ink, colors);
    IconPart(holder, "PegL", {10, 20}, {-20, 32}, ShapeKind::RoundedRectangle, 5, ink, colors);
    IconPart(holder, "PegR", {10, 20}, {20, 32}, ShapeKind::RoundedRectangle, 5, ink, colors);
    IconPart(holder, "Dot", {18, 18}, {-12, -14}, ShapeKind::RoundedRectangle, 4, ink, colors);
    return frame;
}

void DailyStartPage::DecorateTab(loom::SceneObject* tab, const StartPageContext& context) {
    loom::Text* timer = loom::Widgets::CreateText(tab, "Timer", "", 30, {230, 62}, ColorManager::Palette().darkColor,
                                                  loom::TextAnchor::MiddleCenter, true);
    timer->Rect()->SetAnchoredPosition({0, -46});
    timer->SetRaycastTarget(false);
    // The timer starts blank and hidden; the manager receives it for later use.
    timer->Owner().SetActive(false);
    context.manager->_dailyTimerOnButtonText = timer;
    context.manager->_dailyKlichnik = StartPageKit::Badge(tab);
}

void DailyStartPage::TabPressed(StartSceneButtonManager& manager) { manager.DailyButtonPressed(); }

loom::Animator* DailyStartPage::Build(const StartPageContext& context) {
    DailyViewController* daily = DailyPageBuilder::Build(context.content);
    context.manager->_dailyViewController = daily;
    // The two page texts join the applier's list so they follow scheme changes. The day cells stay
    // out of it, because their colours depend on their state and DailyViewController::UpdateColors
    // handles them.
    context.colors->_textsToBeBlack.push_back(daily->_dayNumberAndTimeCouter);
    context.colors->_textsToBeBlack.push_back(daily->_cantPlayText);
    return daily->animator.Get();
}
