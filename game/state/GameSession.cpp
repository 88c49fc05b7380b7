/*
 * Finds the session through Toolbox at each call; a missing Toolbox also gives null.
 */
#include "game/state/GameSession.h"

#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

GameSession* GameSession::Current() {
    Toolbox* toolbox = Toolbox::Instance();
    StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr;
    return sp ? &sp->Session() : nullptr;
}
