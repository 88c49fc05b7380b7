#pragma once

#include <vector>

#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "screens/colors/ColorSchemeChanger.h"

namespace loom {
class Graphic;
}

// The colour applier of the popups and the side menu: the black and white lists of its base, and soft
// shapes (tints, tracks, frames) that take the foreground colour of the look at their own opacity.
class PopupColorSchemeChanger : public LocalObjectsColorSchemeChanger {
public:
    struct Soft {
        loom::Handle<loom::Graphic> graphic;
        float alpha = 0.1f;
    };
    std::vector<Soft> _softForeground;

    // Pieces that colour themselves: told after every change whether the light look now shows.
    loom::Event<bool /*lightShown*/> _followers;

    void AddSoft(loom::Graphic* graphic, float alpha) { _softForeground.push_back({graphic, alpha}); }
    void UpdateAllColor() override;
};
