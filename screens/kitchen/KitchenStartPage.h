#pragma once

#include "engine/runtime/Handle.h"
#include "screens/start/StartPage.h"

class KitchenViewController;

// The Kitchen page: the player's kitchens and their dishes; its tab's badge calls when a dish is ready.
class KitchenStartPage : public StartPage {
public:
    Page Slot() const override { return Page::Kitchen; }
    const char* Name() const override { return "Kitchen"; }
    std::string TabLabel() const override;
    loom::Image* DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) override;
    void DecorateTab(loom::SceneObject* tab, const StartPageContext& context) override;
    void TabPressed(StartSceneButtonManager& manager) override;
    loom::Animator* Build(const StartPageContext& context) override;

    KitchenViewController* View() const { return view_.Get(); }

private:
    loom::Handle<KitchenViewController> view_;
};
