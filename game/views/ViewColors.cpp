/*
 * Looks up the palette and the scheme afresh on each call and caches nothing, so callers that
 * store a colour must ask again after a change of scheme.
 */
#include "game/views/ViewColors.h"

#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"

namespace ViewColors {

loom::Color LightColor() { return ColorManager::Palette().lightColor; }
loom::Color DarkColor() { return ColorManager::Palette().darkColor; }
loom::Color Foreground() { return IsLightScheme() ? DarkColor() : LightColor(); }
loom::Color Background() { return IsLightScheme() ? LightColor() : DarkColor(); }

Scheme CurrentScheme() {
    // The toolbox and its persister are checked separately, as either may be absent.
    if (Toolbox* toolbox = Toolbox::Instance())
        if (const StatePersister* sp = toolbox->statePersister.Get()) return sp->GetCurrentColorScheme();
    return loom::Theme::IsDark() ? Scheme::Dark : Scheme::Light;
}

}  // namespace ViewColors
