/*
 * Checks the player's settings and counters, which are kept under fixed preference keys, and the
 * start-up entry of the class that holds them. A getter gives the setting's default while its key
 * is absent, and a setter's value can be read raw from the store right away. For the level and the
 * stars, setting the value already in force writes nothing. A level change is also announced
 * through an event.
 */
#include "core/state/StatisticsManager.h"

#include "engine/prefs/Preferences.h"
#include "tests/core/state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Modules::General;
using loom::Preferences;

class StatisticsManagerTest : public ::testing::Test {
protected:
    state_test::ScopedPreferences prefs_;
    StatisticsManager stats_;
};

TEST_F(StatisticsManagerTest, DefaultsAndKeys) {
    // The store is empty at this point, so these are the defaults: switches on, level 1, counts 0,
    // no country.
    EXPECT_TRUE(stats_.IsVibrationEnabled());
    EXPECT_TRUE(stats_.IsMusicEnabled());
    EXPECT_TRUE(stats_.IsSoundEnabled());
    EXPECT_EQ(stats_.CurrentLevelNumber(), 1);
    EXPECT_EQ(stats_.CurrentKeysCount(), 0);
    EXPECT_EQ(stats_.CurrentStarsCount(), 0);
    EXPECT_EQ(stats_.SoftCurrency(), 0);
    EXPECT_EQ(stats_.CountryCode(), "");

    stats_.SetIsVibrationEnabled(false);
    stats_.SetIsMusicEnabled(false);
    stats_.SetIsSoundEnabled(true);
    stats_.SetCurrentKeysCount(2);
    stats_.SetCurrentStarsCount(3);
    stats_.SetSoftCurrency(40);
    stats_.SetCountryCode("de");
    // The fallback -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::GetInt("settings_vibration_state", -1), 0);
    EXPECT_EQ(Preferences::GetInt("settings_music_state", -1), 0);
    EXPECT_EQ(Preferences::GetInt("settings_sound_state", -1), 1);
    EXPECT_EQ(Preferences::GetInt("current_keys_count"), 2);
    EXPECT_EQ(Preferences::GetInt("current_stars_count"), 3);
    EXPECT_EQ(Preferences::GetInt("soft_currency"), 40);
    EXPECT_EQ(Preferences::GetString("country_code"), "de");
    EXPECT_FALSE(stats_.IsVibrationEnabled());

    stats_.SetSoftCurrency(0);  // equal to the default of an absent key: nothing written
    stats_.SetCurrentKeysCount(2);
    // The stored value was 40 until 0 was set, so an entry left alone would still give 40 here.
    EXPECT_EQ(Preferences::GetInt("soft_currency"), 0);
    Preferences::DeleteKey("current_stars_count");
    // Without its key the count already reads 0, so this is no change and the key does not come
    // back.
    stats_.SetCurrentStarsCount(0);
    EXPECT_FALSE(Preferences::HasKey("current_stars_count"));
}

TEST_F(StatisticsManagerTest, LevelChangeIsWrittenAndAnnouncedOnlyWhenDifferent) {
    std::vector<int> levels;
    stats_.OnCurrentLevelChanged() += [&](std::int32_t level) { levels.push_back(level); };
    stats_.SetCurrentLevelNumber(1);  // the current (default) value
    EXPECT_FALSE(Preferences::HasKey("current_level_number"));
    EXPECT_TRUE(levels.empty());
    // The first 4 differs from the default 1, so it is written and announced. The second equals
    // the stored value and raises nothing.
    stats_.SetCurrentLevelNumber(4);
    stats_.SetCurrentLevelNumber(4);
    EXPECT_EQ(levels, std::vector<int>{4});
    EXPECT_EQ(Preferences::GetInt("current_level_number"), 4);
}

TEST_F(StatisticsManagerTest, ChinaIsTheCodeCnInAnyCase) {
    // The code has to match as a whole, whatever its case: cnx begins with cn and still fails, and
    // ch is the code of Switzerland.
    for (const auto& [code, china] : std::vector<std::pair<std::string, bool>>{
             {"cn", true}, {"CN", true}, {"Cn", true}, {"ch", false}, {"CH", false}, {"", false}, {"cnx", false}}) {
        stats_.SetCountryCode(code);
        EXPECT_EQ(stats_.IsLocatedInChina(), china) << code;
    }
}

TEST(StatisticsManagerType, DeclaresItsStartUpEntry) {
    const auto* entry = TypeOf<StatisticsManager>().GetAttribute<InitQueueServiceAttribute>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Order(), -10);
    EXPECT_EQ(entry->BindTo(), &TypeOf<Abstraction::IStatisticsManager>());
}

}  // namespace
