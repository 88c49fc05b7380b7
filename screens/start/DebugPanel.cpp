/*
 * Builds a dimmed full-screen panel with a card of three buttons and returns it inactive, leaving
 * it to the caller to show. The button actions outlive Build, so they hold handles to the panel
 * and the scene's manager and test them on each press.
 */
#include "screens/start/DebugPanel.h"

#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/start/StartSceneButtonManager.h"

namespace DebugPanel {

loom::SceneObject* Build(loom::SceneObject* popups, StartSceneButtonManager* manager) {
    namespace W = loom::Widgets;
    loom::SceneObject* panel = W::CreateElement(popups, "DebugPanel", {1080, 1920});
    panel->TransformAs<loom::RectTransform>()->Stretch();
    panel->SetActive(false);
    loom::Image* dim = W::CreateShape(panel, "Dim", {1080, 1920}, loom::Theme::Light().cover, loom::ShapeKind::Rectangle, 0);
    dim->Rect()->Stretch();
    loom::Image* card = W::CreatePanel(panel, "Card", {760, 620});
    // Lets the card itself take touches, so one that lands between the buttons stops here.
    card->SetRaycastTarget(true);
    W::CreateText(&card->Owner(), "Title", "Debug", loom::Theme::kTextTitle, {700, 100}, loom::Theme::Light().foreground)
        ->Rect()->SetAnchoredPosition({0, 220});

    const loom::Handle<loom::SceneObject> self(panel);
    const loom::Handle<StartSceneButtonManager> scene(manager);
    // Buttons are 110 high and placed 130 apart (80, -50, -180), which leaves gaps of 20. The
    // helper borrows the card by reference and is used only during Build.
    const auto entry = [&](const std::string& name, const std::string& caption, float y, std::function<void()> action) {
        loom::Button* button = W::CreateButton(&card->Owner(), name, caption, {560, 110});
        button->Owner().TransformAs<loom::RectTransform>()->SetAnchoredPosition({0, y});
        button->OnClick().Add(std::move(action));
    };
    entry("DailyBonus", "Daily bonus", 80, [self, scene] {
        // The panel is hidden first so that it does not stay open along with the daily bonus.
        if (loom::SceneObject* p = self.Get()) p->SetActive(false);
        if (StartSceneButtonManager* m = scene.Get()) m->ShowDailyBonus();
    });
    entry("Coins", fmt::format("+{} coins", kCoinsGift), -50, [] {
        Toolbox* toolbox = Toolbox::Instance();
        // The panel stays open here, so coins can be added several times in a row.
        if (StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr) sp->AddCoins(kCoinsGift);
    });
    entry("Close", "Close", -180, [self] {
        if (loom::SceneObject* p = self.Get()) p->SetActive(false);
    });
    return panel;
}

}  // namespace DebugPanel
