/*
 * Fits the Missions page into the start scene's tabs. The tab's label, star icon and badge come
 * from here, a tab press goes to the button manager, and building the page leaves that manager a
 * hook that refills the rows.
 */
#include "screens/missions/MissionsStartPage.h"

#include "engine/runtime/Handle.h"
#include "game/services/LocalizedTerms.h"
#include "screens/missions/MissionsPageBuilder.h"
#include "screens/missions/MissionsViewController.h"
#include "screens/start/StartPageKit.h"
#include "screens/start/StartSceneButtonManager.h"

std::string MissionsStartPage::TabLabel() const { return LocalizedTerms::UI::Missions(); }

loom::Image* MissionsStartPage::DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) {
    return StartPageKit::IconPart(holder, "Star", {88, 88}, {0, 0}, loom::ShapeKind::Star, 0, ink, colors);
}

void MissionsStartPage::DecorateTab(loom::SceneObject* tab, const StartPageContext& /*context*/) {
    MissionsPageBuilder::AddBadge(tab);
}

void MissionsStartPage::TabPressed(StartSceneButtonManager& manager) { manager.MissionsButtonPressed(); }

loom::Animator* MissionsStartPage::Build(const StartPageContext& context) {
    MissionsViewController* page = MissionsPageBuilder::Build(context.content, context.colors);
    if (context.manager) {
        // Holds a handle, not the bare pointer, and looks the page up on each call, so the hook
        // does nothing when the handle yields no page.
        context.manager->hooks.fillMissions = [h = loom::Handle<MissionsViewController>(page)] {
            if (MissionsViewController* view = h.Get()) view->FillMissionControllers();
        };
    }
    return page->animator.Get();
}
