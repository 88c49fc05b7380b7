/*
 * Checks how CustomPlayerPrefs stores typed values in the preference store and how it reads them
 * back. A test writes through CustomPlayerPrefs and looks at the raw entry through Preferences, or
 * plants a raw entry and reads it back typed, which pins both the stored form and the round trip.
 * The fixture starts each test with an empty store, so keys may repeat between tests and their
 * order does not matter. Where saving matters, Preferences::Reload drops what is in memory and
 * shows what reached the file.
 */
#include "core/state/CustomPlayerPrefs.h"

#include "core/system/Exceptions.h"
#include "engine/prefs/Preferences.h"
#include "tests/core/state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

using namespace Modules::General;
using loom::Preferences;

// MODULES_FIELDS names the members that travel as JSON, so the texts in the object test depend on
// these names.
struct Record {
    std::string name;
    int count = 0;
    std::vector<int> items;
    MODULES_FIELDS(Record, name, count, items)
};

class CustomPlayerPrefsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the store is reloaded before the body runs and
    // again after it.
    state_test::ScopedPreferences prefs_;
};

TEST_F(CustomPlayerPrefsTest, FlagsAreTheIntegersOneAndZero) {
    CustomPlayerPrefs::SetBool("on", true);
    CustomPlayerPrefs::SetBool("off", false);
    EXPECT_EQ(Preferences::GetInt("on", -1), 1);
    EXPECT_EQ(Preferences::GetInt("off", -1), 0);
    EXPECT_TRUE(CustomPlayerPrefs::GetBool("on"));
    EXPECT_FALSE(CustomPlayerPrefs::GetBool("off", true));
    Preferences::SetInt("two", 2);  // written by other code
    // Only 1 reads as true. The key exists, so 2 gives false and the default true is not used; the
    // default counts for absent keys.
    EXPECT_FALSE(CustomPlayerPrefs::GetBool("two", true));
    EXPECT_TRUE(CustomPlayerPrefs::GetBool("absent", true));
    EXPECT_FALSE(CustomPlayerPrefs::GetBool("absent"));
}

TEST_F(CustomPlayerPrefsTest, DoublesRoundTripExactlyAsG17TextInTheCLocale) {
    CustomPlayerPrefs::SetDouble("tenth", 0.1);
    // Seventeen significant digits tell any two finite doubles apart, so this text reads back to
    // exactly the same value.
    EXPECT_EQ(Preferences::GetString("tenth"), "0.10000000000000001");
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("tenth"), 0.1);

    // A process locale with a decimal comma changes neither the text nor its reading.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string the pointer refers to.
    const std::string saved = previous ? previous : "C";
    // A null result means the locale is not available; the numeric locale then stays as it was and
    // the loop runs under that one.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // The values reach the edges of the range: the largest and the smallest normal double, a
    // three-digit negative exponent, and 1e21, which is written with an exponent.
    for (double value : {1.0 / 3.0, -2.5e-300, DBL_MAX, DBL_MIN, 123456789.0123456789, -0.0, 1e21}) {
        CustomPlayerPrefs::SetDouble("d", value);
        EXPECT_EQ(CustomPlayerPrefs::GetDouble("d"), value) << Preferences::GetString("d");
        EXPECT_EQ(Preferences::GetString("d").find(','), std::string::npos);
    }
    // The numeric locale belongs to the whole process, so later tests would inherit the change if
    // it were not put back.
    std::setlocale(LC_NUMERIC, saved.c_str());
    (void)comma;

    EXPECT_EQ(CustomPlayerPrefs::GetDouble("absent", 7.5), 7.5);
    // Text that is not one whole number gives the caller's default and no exception. A good
    // beginning is not enough: 1.5x is not read as 1.5, nor 1,5 as 1.
    for (const char* bad : {"", "abc", "1.5x", "1,5"}) {
        Preferences::SetString("bad", bad);
        EXPECT_EQ(CustomPlayerPrefs::GetDouble("bad", 4.0), 4.0) << bad;
    }
    Preferences::SetString("upper", "1E+20");  // the exponent as other writers spell it
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("upper"), 1e20);
}

TEST_F(CustomPlayerPrefsTest, DateTimesAreTheDecimalTextOfTheirBinaryForm) {
    CustomPlayerPrefs::SetDateTime("utc", DateTime::FromCivil(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    // The kind sits in the top two bits and the ticks in the rest. UTC sets bit 62:
    // 637134336000000000 + 4611686018427387904 = 5248820354427387904. A date without a kind sets
    // neither bit, so its text is the plain tick count.
    EXPECT_EQ(Preferences::GetString("utc"), "5248820354427387904");
    CustomPlayerPrefs::SetDateTime("plain", DateTime::FromCivil(2020, 1, 1));
    EXPECT_EQ(Preferences::GetString("plain"), "637134336000000000");

    const DateTime utc = CustomPlayerPrefs::GetDateTime("utc");
    EXPECT_EQ(utc.ticks, 637134336000000000);
    EXPECT_EQ(utc.kind, DateTimeKind::Utc);
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("plain"), DateTime(637134336000000000));

    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("absent"), CustomPlayerPrefs::DEFAULT_DATE_TIME);
    // Empty text is treated like an absent key and gives the default, while text that is no number
    // raises an exception.
    Preferences::SetString("empty", "");
    const DateTime fallback(42, DateTimeKind::Utc);
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("empty", fallback), fallback);
    Preferences::SetString("garbage", "12ab");
    EXPECT_THROW(CustomPlayerPrefs::GetDateTime("garbage"), FormatException);
}

TEST_F(CustomPlayerPrefsTest, LocalDateTimesKeepTheirInstantAcrossADaylightSavingChange) {
    state_test::ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");  // Central Europe
    // 2020-03-29: clocks go from 02:00 to 03:00; 01:30 is UTC+1, 03:30 is UTC+2.
    const DateTime before = DateTime::FromCivil(2020, 3, 29, 1, 30, 0, DateTimeKind::Local);
    const DateTime after = DateTime::FromCivil(2020, 3, 29, 3, 30, 0, DateTimeKind::Local);
    // A local date is stored as its UTC ticks with the top bit set: 01:30 at UTC+1 becomes 00:30
    // UTC, and 03:30 at UTC+2 becomes 01:30 UTC.
    CustomPlayerPrefs::SetDateTime("before", before);
    CustomPlayerPrefs::SetDateTime("after", after);

    const std::int64_t hour = 3600 * DateTime::TicksPerSecond;
    const auto stored = [](const char* key) { return std::stoll(Preferences::GetString(key)); };
    // The top bit is the sign of the 64-bit number, so a local date is stored as a negative one.
    EXPECT_LT(stored("before"), 0);
    // The mask clears the two kind bits and leaves the UTC ticks.
    EXPECT_EQ(stored("before") & 0x3FFFFFFFFFFFFFFF, before.ticks - hour);
    EXPECT_EQ(stored("after") & 0x3FFFFFFFFFFFFFFF, after.ticks - 2 * hour);
    // One hour of real time lies between the two, though the wall clock moved two.
    EXPECT_EQ(stored("after") - stored("before"), hour);

    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("before"), before);
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("after"), after);

    // A winter date read back under another offset shows the same instant on the new clock.
    const DateTime winter = DateTime::FromCivil(2020, 1, 15, 12, 0, 0, DateTimeKind::Local);
    CustomPlayerPrefs::SetDateTime("winter", winter);
    // Destroyed before zone, so TZ goes back first to the European rule and then to the one the
    // test began with.
    state_test::ScopedTimeZone tokyo("JST-9");
    // 12:00 at UTC+1 is 11:00 UTC, which is 20:00 at UTC+9.
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("winter"), DateTime::FromCivil(2020, 1, 15, 20, 0, 0, DateTimeKind::Local));
}

TEST_F(CustomPlayerPrefsTest, ObjectsAreJsonWithATolerantSecondReader) {
    CustomPlayerPrefs::SetObjectValue("rec", Record{"a", 3, {1, 2}});
    // nlohmann::json keeps object members sorted by name, so the order of MODULES_FIELDS does not
    // show in the text.
    EXPECT_EQ(Preferences::GetString("rec"), R"({"count":3,"items":[1,2],"name":"a"})");
    const Record back = CustomPlayerPrefs::GetObjectValue<Record>("rec");
    EXPECT_EQ(back.name, "a");
    EXPECT_EQ(back.items, (std::vector<int>{1, 2}));

    // A null object keeps its key with empty text, and empty text reads as the caller's default. A
    // null shared_ptr is stored the same way.
    CustomPlayerPrefs::SetObjectValue("none", nullptr);
    EXPECT_TRUE(Preferences::HasKey("none"));
    EXPECT_EQ(Preferences::GetString("none", "x"), "");
    EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<Record>("none", Record{"fallback"}).name, "fallback");
    CustomPlayerPrefs::SetObjectValue("nullptr", std::shared_ptr<Record>());
    EXPECT_EQ(Preferences::GetString("nullptr", "x"), "");

    // Strict JSON forbids single quotes, comments and trailing commas, yet this text is still read
    // in full.
    Preferences::SetString("loose", "{'name': 'it\\'s', /* note */ 'count': 4, 'items': [5,],}");
    const Record loose = CustomPlayerPrefs::GetObjectValue<Record>("loose");
    EXPECT_EQ(loose.name, "it's");
    EXPECT_EQ(loose.count, 4);
    EXPECT_EQ(loose.items, std::vector<int>{5});

    Preferences::SetString("broken", "{\"name\": ");
    EXPECT_THROW(CustomPlayerPrefs::GetObjectValue<Record>("broken"), std::exception);
    // Nested past the limit: a read error like any damaged text, before the JSON library copies it.
    Preferences::SetString("deep", "{\"items\": " + std::string(60000, '[') + std::string(60000, ']') + "}");
    EXPECT_THROW(CustomPlayerPrefs::GetObjectValue<Record>("deep"), std::exception);
    EXPECT_THROW(CustomPlayerPrefs::GetObjectValue<nlohmann::json>("deep"), std::exception);

    CustomPlayerPrefs::SetObjectValue("map", std::map<std::string, int>{{"x", 1}});
    // The outer parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((CustomPlayerPrefs::GetObjectValue<std::map<std::string, int>>("map").at("x")), 1);
}

TEST_F(CustomPlayerPrefsTest, DeletesAndImmediateSavesReachTheFile) {
    // The third argument saves at once. The entry set after it stays in memory, so Reload loses
    // it.
    CustomPlayerPrefs::SetInt("kept", 5, true);
    CustomPlayerPrefs::SetString("unsaved", "x");
    Preferences::Reload();
    EXPECT_EQ(CustomPlayerPrefs::GetInt("kept"), 5);
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("unsaved"));

    CustomPlayerPrefs::SetFloat("f", 0.25f);
    // f was set without a save, yet it survives the reload: deleting a key writes the store out,
    // and the pending f goes with it.
    CustomPlayerPrefs::DeleteKey("kept");
    Preferences::Reload();
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("kept"));
    EXPECT_EQ(CustomPlayerPrefs::GetFloat("f"), 0.25f);

    // DeleteAll saves by itself too; otherwise f would come back from the file on Reload.
    CustomPlayerPrefs::DeleteAll();
    Preferences::Reload();
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("f"));
}

}  // namespace
