/*
 * Builds a column of buttons from a table that pairs each caption with a member function, then
 * runs that function on click. The coin actions go through the live state object and do nothing
 * without one; the speed actions set the engine's time scale; the bonus action calls a callback
 * supplied from outside.
 */
#include "game/views/small/DebugPanelController.h"

#include <string>

#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/state/StatePersister.h"
#include "game/views/kit/PopupKit.h"

DebugPanelController* DebugPanelController::Create(loom::SceneObject* parent) {
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "DebugPanel", {340, 620});
    auto* rt = root->TransformAs<loom::RectTransform>();
    // Anchor and pivot both sit at the middle of the left edge, so the panel keeps its 20 unit
    // margin at any parent size.
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0, 0.5f});
    rt->SetAnchoredPosition({20, 0});
    auto* panel = root->AddComponent<DebugPanelController>();
    auto self = loom::Handle<DebugPanelController>(panel);
    struct Entry {
        const char* caption;
        void (DebugPanelController::*action)();
    };
    const Entry entries[] = {{"+1000 coins", &DebugPanelController::AddCoinsPressed},
                             {"+10 extra", &DebugPanelController::AddExtraWordsPressed},
                             {"Slow x0.2", &DebugPanelController::LowTimeScale},
                             {"Speed x1", &DebugPanelController::NormalTimeScale},
                             {"Daily bonus", &DebugPanelController::ShowDailyBonus}};
    // Five buttons at 240, 120, 0, -120 and -240: each is 100 high with a gap of 20, so the column
    // spans -290 to 290 inside the 620 high panel. A sixth entry would need a new start or a
    // taller panel.
    float y = 240;
    for (const Entry& e : entries) {
        loom::Button* button = loom::Widgets::CreateButton(root, e.caption, e.caption, {320, 100});
        if (loom::Text* label = loom::Widgets::ButtonLabel(button)) label->SetFontSize(34);
        button->Owner().TransformAs<loom::RectTransform>()->SetAnchoredPosition({0, y});
        y -= 120;
        // The action is copied because the table is local to Create. The handle is checked on each
        // click, since the panel may be gone by then.
        button->OnClick().Add([self, action = e.action] {
            if (self) (self.Get()->*action)();
        });
    }
    return panel;
}

void DebugPanelController::AddCoinsPressed() {
    StatePersister* sp = PopupKit::Sp();
    if (!sp) return;
    sp->AddCoins(kDebugCoins);
    sp->NeedToUpdateCoinsNumber();
}

void DebugPanelController::AddExtraWordsPressed() {
    if (StatePersister* sp = PopupKit::Sp()) sp->SetExtraboxCoins(sp->ExtraboxCoins() + kDebugExtraboxCoins);
}

// The scale is global and this panel does not restore it on closing; it stays until something sets
// it again.
void DebugPanelController::LowTimeScale() { loom::Time::SetTimeScale(kLowTimeScale); }

void DebugPanelController::NormalTimeScale() { loom::Time::SetTimeScale(1); }

void DebugPanelController::ShowDailyBonus() {
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (_showDailyBonus) _showDailyBonus();
}
