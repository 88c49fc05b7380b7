/*
 * Passes the state object's level changes on to the advertising layer, reading the level afresh
 * through Toolbox for each call and each event.
 */
#include "game/services/ZvAdvertisingNecessaryInfo.h"

#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

ZvAdvertisingNecessaryInfo::ZvAdvertisingNecessaryInfo() {
    StatePersister::OnLevelNumberUpdate += {this, &ZvAdvertisingNecessaryInfo::StatePersister_OnLevelNumberUpdate};
}

ZvAdvertisingNecessaryInfo::~ZvAdvertisingNecessaryInfo() {
    // The event is static and outlives this object, so the handler must be removed with the same
    // object and method pair.
    StatePersister::OnLevelNumberUpdate -= {this, &ZvAdvertisingNecessaryInfo::StatePersister_OnLevelNumberUpdate};
}

std::int32_t ZvAdvertisingNecessaryInfo::CurrentPlayerLevel() const {
    Toolbox* toolbox = Toolbox::Instance();
    StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr;
    return sp ? sp->CurrentLevel() : kNoLevel;
}

void ZvAdvertisingNecessaryInfo::StatePersister_OnLevelNumberUpdate() {
    onPlayerLevelUpdate_.Invoke(CurrentPlayerLevel());
}
