/*
 * Looks the counter up on each call, preferring the registered handle to the toolbox's controller.
 */
#include "game/views/CoinCounter.h"

#include "game/state/Toolbox.h"

CoinCounter* CoinCounter::Current() {
    if (CoinCounter* counter = instance.Get()) return counter;
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->coinsBlockUIController.Get() : nullptr;
}
