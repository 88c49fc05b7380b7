/*
 * Keeps the two price bonuses entirely in the preference store and works out at each call whether
 * they still apply. A getter hands the stored duration, a timestamp name and the stored factor to
 * FactorWhileRunning, which asks the TimeManager how many seconds are left. The moment a bonus
 * began is the TimeManager's timestamp, so writing a factor and a duration here does not by itself
 * start one.
 */
#include "game/services/SpecialOfferManager.h"

#include "engine/prefs/SecurePreferences.h"
#include "game/services/TimeManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

namespace {
constexpr const char* kHintsFactorKey = "SOHintsPriceFactor";
constexpr const char* kSpecialHintsFactorKey = "SOSpecialHintsPriceFactor";
constexpr const char* kHintsTimeKey = "SOHintsPriceNewFactorTime";
constexpr const char* kSpecialHintsTimeKey = "SOSpecialHintsPriceNewFactorTime";
}  // namespace

void SpecialOfferManager::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->specialOfferManager = this;
}

void SpecialOfferManager::Start() {
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
    // Called for its effect: it finds or creates the persistent clock, so the clock exists before
    // a factor is asked for.
    Zv::TimeManager::Instance();
}

float SpecialOfferManager::HintsPriceFactor() const { return loom::SecurePreferences::GetFloat(kHintsFactorKey, 1.0f); }
void SpecialOfferManager::SetHintsPriceFactor(float value) { loom::SecurePreferences::SetFloat(kHintsFactorKey, value); }
float SpecialOfferManager::SpecialHintsPriceFactor() const {
    return loom::SecurePreferences::GetFloat(kSpecialHintsFactorKey, 1.0f);
}
void SpecialOfferManager::SetSpecialHintsPriceFactor(float value) {
    loom::SecurePreferences::SetFloat(kSpecialHintsFactorKey, value);
}
int SpecialOfferManager::HintsPriceNewFactorTime() const { return loom::SecurePreferences::GetInt(kHintsTimeKey, 0); }
void SpecialOfferManager::SetHintsPriceNewFactorTime(int value) { loom::SecurePreferences::SetInt(kHintsTimeKey, value); }
int SpecialOfferManager::SpecialHintsPriceNewFactorTime() const {
    return loom::SecurePreferences::GetInt(kSpecialHintsTimeKey, 0);
}
void SpecialOfferManager::SetSpecialHintsPriceNewFactorTime(int value) {
    loom::SecurePreferences::SetInt(kSpecialHintsTimeKey, value);
}

float SpecialOfferManager::FactorWhileRunning(int duration, const char* timestamp, float factor) {
    const Zv::TimeManager* clock = Zv::TimeManager::Instance();
    if (!clock) return 1.0f;
    // With a duration of 3600 and 600 seconds elapsed, 3000 are left and the factor applies; at
    // 3600 elapsed nothing is left and the price factor is 1. While the clock is not ready the
    // whole duration counts as left.
    const int left = clock->FireTimeWithTimeInterval(duration, timestamp);
    return left <= 0 ? 1.0f : factor;
}

float SpecialOfferManager::GetBonusHintsPriceFactor() const {
    // The name must stay equal to TimeManager::kHintsDiscountStartedKey, or the bonus is measured
    // from another timestamp.
    return FactorWhileRunning(HintsPriceNewFactorTime(), "TMFlagHintsDiscountStartedKey", HintsPriceFactor());
}

float SpecialOfferManager::GetBonusSpecialHintsPriceFactor() const {
    return FactorWhileRunning(SpecialHintsPriceNewFactorTime(), "TMFlagSpecialHintsDiscountStartedKey",
                              SpecialHintsPriceFactor());
}

void SpecialOfferManager::NotifyBonusStatusChanged() {
    if (onBonusStatusChanged.HasHandlers()) onBonusStatusChanged();
}
