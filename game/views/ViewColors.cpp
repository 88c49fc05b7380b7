#include "game/views/ViewColors.h"

#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

namespace ViewColors {

Scheme CurrentScheme() {
    Scheme setting = Scheme::Auto;
    if (Toolbox* toolbox = Toolbox::Instance())
        if (StatePersister* sp = toolbox->statePersister.Get()) setting = sp->ColorChemeSetting();
    if (setting == Scheme::Light || setting == Scheme::Dark) return setting;
    return loom::Theme::IsDark() ? Scheme::Dark : Scheme::Light;
}

}  // namespace ViewColors
