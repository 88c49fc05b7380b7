#include "game/views/small/ValueWordDisabler.h"

#include "engine/runtime/SceneObject.h"
#include "game/services/Localization.h"
#include "game/state/StatePersister.h"
#include "game/views/kit/PopupKit.h"

void ValueWordDisabler::OnEnable() {
    loom::SceneObject* element = _valueTex.Get();
    if (!element) return;
    const StatePersister* sp = PopupKit::Sp();
    const TvConstants::Languages language = sp ? sp->currentLanguage : Localization::CurrentLanguage();
    element->SetActive(language == TvConstants::Languages::en);
}
