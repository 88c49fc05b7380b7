/*
 * Paints three lists of popup graphics from the light or dark palette, once on enable and again at
 * each colour-scheme signal until disable.
 */
#include "game/views/kit/PopupColors.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Theme.h"
#include "game/state/StatePersister.h"
#include "game/views/ColorManager.h"

PopupColors::~PopupColors() { Subscribe(false); }

void PopupColors::Subscribe(bool on) {
    // A repeated call with the same value stops here, so the handler is not added twice and the
    // destructor may follow OnDisable.
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) StatePersister::OnNeedToChangeColorScheme.Add({this, &PopupColors::Apply});
    else StatePersister::OnNeedToChangeColorScheme.Remove({this, &PopupColors::Apply});
}

void PopupColors::OnEnable() {
    Subscribe(true);
    // A scheme change while disabled went unheard, so the colours are set afresh here.
    Apply();
}

void PopupColors::OnDisable() { Subscribe(false); }

const loom::Palette& PopupColors::Shown() { return ColorManager::IsLightShown() ? loom::Theme::Light() : loom::Theme::Dark(); }

void PopupColors::Apply() {
    const loom::Palette& palette = Shown();
    auto paint = [](const std::vector<loom::Handle<loom::Graphic>>& list, loom::Color color) {
        for (const auto& h : list)
            if (loom::Graphic* g = h.Get()) g->SetColor(color.WithAlpha(g->Alpha()));
    };
    paint(surfaces, palette.surface);
    paint(foregrounds, palette.foreground);
    paint(muted, palette.muted);
}
