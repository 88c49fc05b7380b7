#include "screens/kitchen/KitchenStartPage.h"

#include "game/services/LocalizedTerms.h"
#include "screens/start/StartPageKit.h"
#include "screens/start/StartSceneButtonManager.h"

using loom::ShapeKind;

std::string KitchenStartPage::TabLabel() const { return LocalizedTerms::UI::Kitchen(); }

loom::Image* KitchenStartPage::DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) {
    using StartPageKit::IconPart;
    loom::Image* pot = IconPart(holder, "Pot", {80, 52}, {0, -12}, ShapeKind::RoundedRectangle, 22, ink, colors);
    IconPart(holder, "Lid", {92, 12}, {0, 22}, ShapeKind::RoundedRectangle, 6, ink, colors);
    IconPart(holder, "Knob", {20, 16}, {0, 33}, ShapeKind::RoundedRectangle, 6, ink, colors);
    IconPart(holder, "HandleL", {14, 10}, {-46, -2}, ShapeKind::RoundedRectangle, 4, ink, colors);
    IconPart(holder, "HandleR", {14, 10}, {46, -2}, ShapeKind::RoundedRectangle, 4, ink, colors);
    return pot;
}

void KitchenStartPage::DecorateTab(loom::SceneObject* tab, const StartPageContext& context) {
    context.manager->_kitchenKlichnik = StartPageKit::Badge(tab);
}

void KitchenStartPage::TabPressed(StartSceneButtonManager& manager) { manager.KitchenButtonPressed(); }

loom::Animator* KitchenStartPage::Build(const StartPageContext& context) {
    StartPageKit::PlaceholderCard(context.content, TabLabel(), context.colors);
    return StartPageKit::AddAppearAnimator(context.content);
}
