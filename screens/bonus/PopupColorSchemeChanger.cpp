/*
 * Recolours the base's lists first, then gives the soft shapes the dark colour in the light look
 * and the light colour otherwise, and tells the followers last.
 */
#include "screens/bonus/PopupColorSchemeChanger.h"

#include "engine/ui/Graphic.h"
#include "game/views/ColorManager.h"

void PopupColorSchemeChanger::UpdateAllColor() {
    LocalObjectsColorSchemeChanger::UpdateAllColor();
    const auto palette = ColorManager::Palette();
    const loom::Color foreground = LightShown() ? palette.darkColor : palette.lightColor;
    for (const Soft& soft : _softForeground)
        if (loom::Graphic* g = soft.graphic.Get()) g->SetColor(foreground.WithAlpha(soft.alpha));
    _followers.Raise(LightShown());
}
