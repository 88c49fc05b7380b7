#pragma once

#include "core/contracts/platform/IStatisticsManager.h"
#include "core/startup/InitQueueServiceAttribute.h"

#include <cstdint>
#include <string>

namespace Modules::General {

// A few player settings and counters, kept only in the preference store under fixed keys and read and
// written there on every access (nothing is cached, nothing saved). Start-up service, order -10.
class StatisticsManager final : public Abstraction::IStatisticsManager {
public:
    static constexpr const char* SettingsVibrationState = "settings_vibration_state";
    static constexpr const char* SettingsMusicState = "settings_music_state";
    static constexpr const char* SettingsSoundState = "settings_sound_state";
    static constexpr const char* CurrentLevelNumberKey = "current_level_number";
    static constexpr const char* CurrentKeysCountKey = "current_keys_count";
    static constexpr const char* CurrentStarsCountKey = "current_stars_count";
    static constexpr const char* SoftCurrencyKey = "soft_currency";
    static constexpr const char* CountryCodeKey = "country_code";
    // ISO 3166 code of China, compared without regard to case.
    static constexpr const char* ChinaCountryCode = "cn";

    static constexpr bool IsVibrationEnabledByDefault = true;
    static constexpr bool IsMusicEnabledByDefault = true;
    static constexpr bool IsSoundEnabledByDefault = true;
    static constexpr std::int32_t CurrentLevelNumberByDefault = 1;
    static constexpr std::int32_t CurrentKeysCountByDefault = 0;
    static constexpr std::int32_t CurrentStarsCountByDefault = 0;
    static constexpr std::int32_t SoftCurrencyDefault = 0;

    CurrentLevelChangedEvent& OnCurrentLevelChanged() override { return onCurrentLevelChanged_; }

    bool IsVibrationEnabled() const override;
    void SetIsVibrationEnabled(bool value) override;
    bool IsMusicEnabled() const override;
    void SetIsMusicEnabled(bool value) override;
    bool IsSoundEnabled() const override;
    void SetIsSoundEnabled(bool value) override;
    // Written only when it differs from the stored value; then OnCurrentLevelChanged is raised.
    std::int32_t CurrentLevelNumber() const override;
    void SetCurrentLevelNumber(std::int32_t value) override;
    std::int32_t CurrentKeysCount() const override;
    void SetCurrentKeysCount(std::int32_t value) override;
    std::int32_t CurrentStarsCount() const override;
    void SetCurrentStarsCount(std::int32_t value) override;
    std::int32_t SoftCurrency() const override;
    void SetSoftCurrency(std::int32_t value) override;
    std::string CountryCode() const override;
    void SetCountryCode(const std::string& value) override;
    bool IsLocatedInChina() const override;

private:
    CurrentLevelChangedEvent onCurrentLevelChanged_;
};

MODULES_TYPE(StatisticsManager, "Modules.General.StatisticsManager", .Bases<Abstraction::IStatisticsManager>()
             .Attribute(InitQueueServiceAttribute::Of<Abstraction::IStatisticsManager>(-10)))

}  // namespace Modules::General
