/*
 * Sets the element's active state on enable, so a language change shows at the next enable.
 */
#include "game/views/small/ValueWordDisabler.h"

#include "engine/runtime/SceneObject.h"
#include "game/state/StatePersister.h"

void ValueWordDisabler::OnEnable() {
    loom::SceneObject* element = _valueTex.Get();
    if (!element) return;
    element->SetActive(StatePersister::PlayerLanguage() == TvConstants::Languages::en);
}
