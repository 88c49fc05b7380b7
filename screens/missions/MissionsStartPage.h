#pragma once

#include "screens/start/StartPage.h"

// The Missions page: the player's current missions.
class MissionsStartPage : public StartPage {
public:
    Page Slot() const override { return Page::Missions; }
    const char* Name() const override { return "Missions"; }
    std::string TabLabel() const override;
    loom::Image* DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) override;
    // The badge that shows while a mission can be claimed.
    void DecorateTab(loom::SceneObject* tab, const StartPageContext& context) override;
    void TabPressed(StartSceneButtonManager& manager) override;
    loom::Animator* Build(const StartPageContext& context) override;
};
