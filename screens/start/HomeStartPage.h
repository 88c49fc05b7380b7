#pragma once

#include "screens/start/StartPage.h"

// The Home page: the game's name in letter tiles for each look, the letter ring, and the links to the
// privacy policy and the terms.
class HomeStartPage : public StartPage {
public:
    Page Slot() const override { return Page::Home; }
    const char* Name() const override { return "Home"; }
    std::string TabLabel() const override;
    loom::Image* DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) override;
    void TabPressed(StartSceneButtonManager& manager) override;
    loom::Animator* Build(const StartPageContext& context) override;
};
