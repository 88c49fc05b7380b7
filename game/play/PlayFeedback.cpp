/*
 * Forwards the play screen's requests to the game's services, and holds the pointer that decides
 * which PlayFeedback object receives them. Services are looked up anew on each call instead of
 * being stored, so one that appears or goes away later is noticed. Where a looked-up service is
 * absent, sounds, reports and other commands do nothing, and the price factors fall back to a
 * neutral value.
 */
#include "game/play/PlayFeedback.h"

#include "engine/os/Os.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/services/SpecialOfferManager.h"
#include "game/services/TimeManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

namespace {

// Both the toolbox and the manager inside it may be absent; callers see a single null for either
// case.
SoundManager* Sound() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

Zv::AnalyticsManagerSingleton::AnalyticsManager* Reports() {
    return Zv::AnalyticsManagerSingleton::AnalyticsManager::Instance();
}

PlayFeedback gServices;
// Never null: it starts at the default object, and SetCurrent puts that object back when given
// null.
PlayFeedback* gCurrent = &gServices;

}  // namespace

void PlayFeedback::PlaySelectionSound() {
    if (SoundManager* s = Sound()) s->PlaySelectionSound();
}
void PlayFeedback::PlayWordSolvedSound() {
    if (SoundManager* s = Sound()) s->PlayWordSolvedSound();
}
void PlayFeedback::PlayWrongWordSound() {
    if (SoundManager* s = Sound()) s->PlayWrongWordSound();
}
void PlayFeedback::PlayEndLevelSound() {
    if (SoundManager* s = Sound()) s->PlayEndLevelSound();
}
void PlayFeedback::PlayCoinDropSound() {
    if (SoundManager* s = Sound()) s->PlayCoinDropSound();
}
void PlayFeedback::PlayHintSound() {
    if (SoundManager* s = Sound()) s->PlayHintSound();
}
void PlayFeedback::StopMusic() {
    if (SoundManager* s = Sound()) s->StopMusic();
}
void PlayFeedback::PlayMainGameMusic() {
    if (SoundManager* s = Sound()) s->PlayMainGameMusic();
}
void PlayFeedback::LightImpact() { loom::Os::Haptic(loom::HapticStrength::Light); }

void PlayFeedback::LogLevelStart(int level) {
    if (auto* r = Reports()) r->LogLevelStart(level);
}
void PlayFeedback::LogLevelFinish(int level) {
    if (auto* r = Reports()) r->LogLevelFinish(level);
}
void PlayFeedback::LogDailyLevelStart(int day) {
    if (auto* r = Reports()) r->LogDailyLevelStart(day);
}
void PlayFeedback::LogDailyLevelFinish(int day) {
    if (auto* r = Reports()) r->LogDailyLevelFinish(day);
}

void PlayFeedback::LogHintUsed(std::string_view type, int level) {
    if (auto* r = Reports()) r->LogHintUsed(type, level);
}
void PlayFeedback::LogTutorialStepStarted(int step) {
    if (auto* r = Reports()) r->LogTutorialStepStarted(step);
}
void PlayFeedback::LogTutorialFinished() {
    if (auto* r = Reports()) r->LogTutorialFinished();
}

// Without a toolbox or an offer manager the factor is 1, so a price multiplied by it stays
// unchanged.
float PlayFeedback::HintsPriceFactor() {
    Toolbox* toolbox = Toolbox::Instance();
    const SpecialOfferManager* offers = toolbox ? toolbox->specialOfferManager.Get() : nullptr;
    return offers ? offers->GetBonusHintsPriceFactor() : 1.0f;
}
float PlayFeedback::SpecialHintsPriceFactor() {
    Toolbox* toolbox = Toolbox::Instance();
    const SpecialOfferManager* offers = toolbox ? toolbox->specialOfferManager.Get() : nullptr;
    return offers ? offers->GetBonusSpecialHintsPriceFactor() : 1.0f;
}

void PlayFeedback::ResetTimeStampForKey(std::string_view key) {
    if (Zv::TimeManager* clock = Zv::TimeManager::Instance()) clock->ResetTimeStampForKey(key);
}

// The request goes through the state persister, not straight to the platform; without a persister
// no question is asked.
void PlayFeedback::AskForNotificationsPermission() {
    Toolbox* toolbox = Toolbox::Instance();
    if (StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr) sp->AskForNotificationsPermission();
}

// Unlike the commands above, this has no null check or fallback of its own: the result is whatever
// Localization returns for the term.
std::string PlayFeedback::Translate(std::string_view term) { return Localization::GetTranslation(term); }

// Fetch it anew for each use: a kept reference would go on pointing at the old object after
// SetCurrent.
PlayFeedback& PlayFeedback::Current() { return *gCurrent; }

// Ownership is not taken. Whoever installs an object should pass null before destroying it, or
// Current would return a dangling reference.
void PlayFeedback::SetCurrent(PlayFeedback* feedback) { gCurrent = feedback ? feedback : &gServices; }
