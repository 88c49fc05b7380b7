/*
 * Chooses the string on activation only, so a language changed while the object stays active shows
 * at its next activation. Without a state persister English is assumed.
 */
#include "screens/layout/LanguageTextChanger.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

void LanguageTextChanger::OnEnable() {
    loom::Text* text = GetComponent<loom::Text>();
    if (!text) return;
    Toolbox* toolbox = Toolbox::Instance();
    const StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr;
    const bool english = !sp || sp->currentLanguage == TvConstants::Languages::en;
    text->SetText(english ? _englishText : _nonEnglishText);
}
