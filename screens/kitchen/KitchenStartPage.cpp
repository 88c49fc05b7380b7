/*
 * Connects the kitchen page to the start screen: it supplies the tab's label, icon and badge,
 * builds the page, and gives the button manager hooks that forward to the view. Build has to run
 * before DecorateTab if the view is to get its badge and the Home tab's transform, because
 * DecorateTab passes over an empty view_.
 */
#include "screens/kitchen/KitchenStartPage.h"

#include "engine/runtime/SceneObject.h"
#include "game/services/LocalizedTerms.h"
#include "screens/kitchen/KitchenPageBuilder.h"
#include "screens/kitchen/KitchenViewController.h"
#include "screens/start/StartPageKit.h"
#include "screens/start/StartSceneButtonManager.h"

using loom::ShapeKind;

std::string KitchenStartPage::TabLabel() const { return LocalizedTerms::UI::Kitchen(); }

loom::Image* KitchenStartPage::DrawTabIcon(loom::SceneObject* holder, loom::Color ink, StartSceneColorSchemeChanger* colors) {
    using StartPageKit::IconPart;
    // The pot is kept because it is the image returned to the caller; the lid, knob and handles
    // are reachable afterwards only through holder or colors.
    loom::Image* pot = IconPart(holder, "Pot", {80, 52}, {0, -12}, ShapeKind::RoundedRectangle, 22, ink, colors);
    IconPart(holder, "Lid", {92, 12}, {0, 22}, ShapeKind::RoundedRectangle, 6, ink, colors);
    IconPart(holder, "Knob", {20, 16}, {0, 33}, ShapeKind::RoundedRectangle, 6, ink, colors);
    IconPart(holder, "HandleL", {14, 10}, {-46, -2}, ShapeKind::RoundedRectangle, 4, ink, colors);
    IconPart(holder, "HandleR", {14, 10}, {46, -2}, ShapeKind::RoundedRectangle, 4, ink, colors);
    return pot;
}

void KitchenStartPage::DecorateTab(loom::SceneObject* tab, const StartPageContext& context) {
    loom::SceneObject* badge = StartPageKit::Badge(tab);
    // The manager and the view get the same badge object, so a change made by one is what the
    // other sees.
    context.manager->_kitchenKlichnik = badge;
    if (KitchenViewController* view = view_.Get()) {
        view->_kitchenKlichnik = badge;
        // The Home tab (made before this one), where the kitchen tutorial's light goes after Cook.
        if (loom::SceneObject* bar = tab->Parent())
            for (std::size_t i = 0; i < bar->ChildCount(); ++i)
                if (bar->Child(i)->Name() == "Home") view->_homeButton = &bar->Child(i)->GetTransform();
    }
}

void KitchenStartPage::TabPressed(StartSceneButtonManager& manager) { manager.KitchenButtonPressed(); }

loom::Animator* KitchenStartPage::Build(const StartPageContext& context) {
    KitchenViewController* view = KitchenPageBuilder::Build(context.content, context.colors);
    view_ = view;
    auto& hooks = context.manager->hooks;
    // The hooks are stored in the manager and can be called when the view no longer exists. They
    // hold a handle for that case: the updates then do nothing, and kitchenIsCurrentOpened answers
    // false.
    const loom::Handle<KitchenViewController> h(view);
    hooks.kitchenUpdateView = [h](int kitchen) {
        if (KitchenViewController* v = h.Get()) v->UpdateView(kitchen);
    };
    hooks.kitchenIsCurrentOpened = [h] {
        KitchenViewController* v = h.Get();
        return v && v->IsCurrentKitchenOpened();
    };
    hooks.kitchenUpdateMainButtonAppearance = [h] {
        if (KitchenViewController* v = h.Get()) v->UpdateMainButtonAppearance();
    };
    hooks.kitchenUpdateKlichnik = [h] {
        if (KitchenViewController* v = h.Get()) v->UpdateKitchenKlichnik();
    };
    return view->animator.Get();
}
