#pragma once

#include "screens/start/StartPage.h"

// The Daily page: this month's daily puzzles (DailyPageBuilder), and on its tab the countdown to the
// next puzzle and the badge.
class DailyStartPage : public StartPage {
public:
    Page Slot() const override { return Page::Daily; }
    const char* Name() const override { return "Daily"; }
    std::string TabLabel() const override;
    loom::Image* DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) override;
    void DecorateTab(loom::SceneObject* tab, const StartPageContext& context) override;
    void TabPressed(StartSceneButtonManager& manager) override;
    loom::Animator* Build(const StartPageContext& context) override;
};
