/*
 * Reads and writes the player's settings, counters, currency and country code through
 * CustomPlayerPrefs, so the getters go to the preferences on each call. The on/off settings and
 * the country code are written on every set, the numbers only when they differ from what is read.
 * A change of level also raises an event. A getter and its setter must share one key and, for the
 * numbers, one default.
 */
#include "core/state/StatisticsManager.h"

#include "core/state/CustomPlayerPrefs.h"

namespace Modules::General {

namespace {
// Known by its full name from the start, for the start-up queue's lookup.
const bool registered = [] {
    TypeRegistry::Shared().Register<StatisticsManager>();
    return true;
}();

void SetIfDifferent(const char* key, std::int32_t value, std::int32_t byDefault) {
    // An absent key reads as the default, so setting the default then stores nothing. With a
    // default of 3 and no key, setting 3 writes nothing and setting 4 writes 4.
    if (CustomPlayerPrefs::GetInt(key, byDefault) != value) CustomPlayerPrefs::SetInt(key, value);
}
}  // namespace

bool StatisticsManager::IsVibrationEnabled() const {
    return CustomPlayerPrefs::GetBool(SettingsVibrationState, IsVibrationEnabledByDefault);
}
void StatisticsManager::SetIsVibrationEnabled(bool value) { CustomPlayerPrefs::SetBool(SettingsVibrationState, value); }

bool StatisticsManager::IsMusicEnabled() const { return CustomPlayerPrefs::GetBool(SettingsMusicState, IsMusicEnabledByDefault); }
void StatisticsManager::SetIsMusicEnabled(bool value) { CustomPlayerPrefs::SetBool(SettingsMusicState, value); }

bool StatisticsManager::IsSoundEnabled() const { return CustomPlayerPrefs::GetBool(SettingsSoundState, IsSoundEnabledByDefault); }
void StatisticsManager::SetIsSoundEnabled(bool value) { CustomPlayerPrefs::SetBool(SettingsSoundState, value); }

std::int32_t StatisticsManager::CurrentLevelNumber() const {
    (void)registered;
    return CustomPlayerPrefs::GetInt(CurrentLevelNumberKey, CurrentLevelNumberByDefault);
}
void StatisticsManager::SetCurrentLevelNumber(std::int32_t value) {
    // Setting the current level again neither writes nor raises the event.
    if (CurrentLevelNumber() == value) return;
    CustomPlayerPrefs::SetInt(CurrentLevelNumberKey, value);
    // Raised after the write, so a listener that calls CurrentLevelNumber reads the new level.
    onCurrentLevelChanged_.Invoke(value);
}

std::int32_t StatisticsManager::CurrentKeysCount() const {
    return CustomPlayerPrefs::GetInt(CurrentKeysCountKey, CurrentKeysCountByDefault);
}
void StatisticsManager::SetCurrentKeysCount(std::int32_t value) {
    // Unlike the level, this count changes without an event.
    SetIfDifferent(CurrentKeysCountKey, value, CurrentKeysCountByDefault);
}

std::int32_t StatisticsManager::CurrentStarsCount() const {
    return CustomPlayerPrefs::GetInt(CurrentStarsCountKey, CurrentStarsCountByDefault);
}
void StatisticsManager::SetCurrentStarsCount(std::int32_t value) {
    SetIfDifferent(CurrentStarsCountKey, value, CurrentStarsCountByDefault);
}

std::int32_t StatisticsManager::SoftCurrency() const { return CustomPlayerPrefs::GetInt(SoftCurrencyKey, SoftCurrencyDefault); }
void StatisticsManager::SetSoftCurrency(std::int32_t value) { SetIfDifferent(SoftCurrencyKey, value, SoftCurrencyDefault); }

std::string StatisticsManager::CountryCode() const { return CustomPlayerPrefs::GetString(CountryCodeKey); }
void StatisticsManager::SetCountryCode(const std::string& value) { CustomPlayerPrefs::SetString(CountryCodeKey, value); }

bool StatisticsManager::IsLocatedInChina() const {
    const std::string code = CountryCode();
    const std::string_view china = ChinaCountryCode;
    // Equal lengths are required first, which also keeps the index below within both strings.
    if (code.size() != china.size()) return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Only the stored code is folded to lower case, and only for A to Z, so the result doesn't
        // depend on the locale. ChinaCountryCode must itself be lower case for a letter to match:
        // 'C' becomes 'c' before the comparison.
        const char c = code[i] >= 'A' && code[i] <= 'Z' ? static_cast<char>(code[i] - 'A' + 'a') : code[i];
        if (c != china[i]) return false;
    }
    return true;
}

}  // namespace Modules::General
