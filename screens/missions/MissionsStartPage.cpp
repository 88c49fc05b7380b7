#include "screens/missions/MissionsStartPage.h"

#include "game/services/LocalizedTerms.h"
#include "screens/start/StartPageKit.h"
#include "screens/start/StartSceneButtonManager.h"

std::string MissionsStartPage::TabLabel() const { return LocalizedTerms::UI::Missions(); }

loom::Image* MissionsStartPage::DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) {
    return StartPageKit::IconPart(holder, "Star", {88, 88}, {0, 0}, loom::ShapeKind::Star, 0, ink, colors);
}

void MissionsStartPage::TabPressed(StartSceneButtonManager& manager) { manager.MissionsButtonPressed(); }

loom::Animator* MissionsStartPage::Build(const StartPageContext& context) {
    StartPageKit::PlaceholderCard(context.content, TabLabel(), context.colors);
    return StartPageKit::AddAppearAnimator(context.content);
}
