/*
 * Covers the A/B test data records in three respects: their built-in defaults, the rules they
 * compute from those values, and how manifest JSON is laid over them. JSON reading starts from a
 * default-constructed record and overwrites just the fields it finds, so the defaults pinned in
 * the first tests reappear as expected values in the later ones. Field access goes through an
 * attribute on the type record, which lets code holding only the IAbTestData base fill and write a
 * concrete record. The last test creates records from their full class name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/testdata/AbTestPopupData.h"
#include "core/contracts/testdata/AbTestRvSettings.h"
#include "core/contracts/testdata/DefaultTestDataTypes.h"
#include "core/contracts/testdata/ModulesSamplingAbTestData.h"
#include "core/contracts/testdata/RemoteAvailabilityAbTestData.h"
#include "core/contracts/testdata/RvPlacementAbTestData.h"
#include "core/contracts/testdata/SamplingAbTestData.h"
#include "core/system/Exceptions.h"
#include "core/system/Object.h"
#include "engine/os/Log.h"

namespace {

using namespace Modules::General;
using namespace Modules::General::Abstraction;
using State = RewardedVideoShowingAdsState;

TEST(SamplingAbTestData, DefaultsAreNinetyFivePercentAndTheStandardEvents) {
    SamplingAbTestData data;
    EXPECT_EQ(data.SamplingDropPercent(), 95);
    // The size is asserted first because the checks below index into the list. Together with the
    // first, the last and one middle entry it catches an insertion or removal without repeating
    // all 71 names.
    ASSERT_EQ(data.SamplingDropEvents().size(), 71u);
    EXPECT_EQ(data.SamplingDropEvents().front(), "mopub_interstitial_availability_check");
    EXPECT_EQ(data.SamplingDropEvents()[17], "sessions_count_3");
    EXPECT_EQ(data.SamplingDropEvents().back(), "huawei_video_close");
}

TEST(ModulesSamplingAbTestData, ThreeEntriesEachWithItsOwnRecord) {
    ModulesSamplingAbTestData data;
    EXPECT_FALSE(data.IsSamplingMigrationAllowed());
    const auto& modules = data.SamplingTestDataPerModule();
    ASSERT_EQ(modules.size(), 3u);
    // The entries are expected in alphabetical order of their keys: Adjust, AppsFlyer, Firebase.
    auto it = modules.begin();
    EXPECT_EQ((it++)->first, "Modules.Adjust.AdjustAnalyticsServiceImplementor");
    EXPECT_EQ((it++)->first, "Modules.AppsFlyer.AppsFlyerAnalyticsServiceImplementor");
    EXPECT_EQ(it->first, "Modules.Firebase.FirebaseAnalyticsServiceImplementor");

    const SamplingAbTestData& firebase = modules.at(ModulesSamplingAbTestData::FirebaseModuleName);
    // Firebase is the exception: it drops 0 percent and lists no events, while the Adjust entry
    // keeps the ordinary 95.
    EXPECT_EQ(firebase.SamplingDropPercent(), 0);
    EXPECT_TRUE(firebase.SamplingDropEvents().empty());
    EXPECT_EQ(modules.at(ModulesSamplingAbTestData::AdjustModuleName).SamplingDropPercent(), 95);

    // Changing one entry's list leaves the others alone.
    auto changed = modules;
    // The edit is made on a copy of the map, so the record does not change until the setter below
    // puts the copy back. The AppsFlyer list must still have its 71 events, which would fail if
    // the entries shared one list.
    changed.at(ModulesSamplingAbTestData::AdjustModuleName).SetSamplingDropEvents({"only_this"});
    data.SetSamplingTestDataPerModule(changed);
    EXPECT_EQ(data.SamplingTestDataPerModule().at(ModulesSamplingAbTestData::AdjustModuleName).SamplingDropEvents(),
              std::vector<std::string>{"only_this"});
    EXPECT_EQ(data.SamplingTestDataPerModule().at(ModulesSamplingAbTestData::AppsFlyerModuleName).SamplingDropEvents().size(),
              71u);
}

TEST(RemoteAvailabilityAbTestData, EverythingEnabledByDefault) {
    RemoteAvailabilityAbTestData data;
    EXPECT_TRUE(data.IsApplicationEnabled());
    EXPECT_TRUE(data.IsAppsflyerInitializationEnabled());
}

TEST(AbTestRvSettings, PlacementStateByLevel) {
    AbTestRvSettings settings;
    EXPECT_EQ(settings.RewardValue(), 50.0f);
    // The first four levels come from the main list and later ones repeat the two-entry loop,
    // Rewarded then None. Level 9 is the fifth level after the main list, so its loop index is (9
    // - 4 - 1) % 2 = 0, which gives Rewarded.
    const State expected[] = {State::None,     State::FreeReward, State::None, State::Rewarded, State::Rewarded,
                              State::None,     State::Rewarded,   State::None, State::Rewarded};
    for (int level = 1; level <= 9; ++level) {
        EXPECT_EQ(settings.StateForLevel(level), expected[level - 1]) << "level " << level;
    }
    const RewardedVideoPlacementSettings placement = settings.PlacementSettingsForLevel(2);
    EXPECT_EQ(placement.showAdsState, State::FreeReward);
    EXPECT_EQ(placement.reward, 50.0f);
    // Levels below 1 read as level 1.
    EXPECT_EQ(settings.StateForLevel(0), State::None);
    EXPECT_EQ(settings.StateForLevel(-5), State::None);

    // With an empty loop the main list still answers up to level 4, and every level checked beyond
    // it reads as None. The empty list has to be handled separately, since an index modulo its
    // size would divide by zero.
    settings.SetRewardedLoop({});
    EXPECT_EQ(settings.StateForLevel(4), State::Rewarded);
    EXPECT_EQ(settings.StateForLevel(5), State::None);
    EXPECT_EQ(settings.StateForLevel(1000), State::None);
    settings.SetRewardedMain({});
    // With an empty main list the loop starts at level 1. Level 4 has index 3, and 3 % 3 = 0 leads
    // back to FreeReward.
    settings.SetRewardedLoop({State::FreeReward, State::Rewarded, State::None});
    EXPECT_EQ(settings.StateForLevel(1), State::FreeReward);
    EXPECT_EQ(settings.StateForLevel(3), State::None);
    EXPECT_EQ(settings.StateForLevel(4), State::FreeReward);
}

TEST(RewardedVideoPlacementSettings, NewSettingsShowRewardedForNothing) {
    // A bare settings struct differs from what AbTestRvSettings hands out for a level: it starts
    // as Rewarded with a reward of 0, not 50.
    RewardedVideoPlacementSettings settings;
    EXPECT_EQ(settings.showAdsState, State::Rewarded);
    EXPECT_EQ(settings.reward, 0.0f);
}

TEST(AbTestPopupDataVersion, ParsesTwoToFourComponentsAndRejectsTheRest) {
    struct Case {
        const char* text;
        const char* form;
    };
    for (const Case& c : {Case{"14.5", "14.5"}, Case{"1.0", "1.0"}, Case{"1.2.3", "1.2.3"}, Case{"1.2.3.4", "1.2.3.4"},
                          Case{" 2 . 07 ", "2.7"}}) {
        EXPECT_EQ(AbTestPopupData::ParseVersion(c.text).ToString(), c.form) << c.text;
    }
    // The number of components is wrong in these three cases: an empty text and a lone "7" have
    // too few, and five are one too many.
    EXPECT_THROW(AbTestPopupData::ParseVersion(""), ArgumentException);
    EXPECT_THROW(AbTestPopupData::ParseVersion("7"), ArgumentException);
    EXPECT_THROW(AbTestPopupData::ParseVersion("1.2.3.4.5"), ArgumentException);
    EXPECT_THROW(AbTestPopupData::ParseVersion("1.x"), FormatException);
    // Two dots in a row leave an empty component, which is a format error like a letter, not a
    // missing component.
    EXPECT_THROW(AbTestPopupData::ParseVersion("1..2"), FormatException);
    EXPECT_THROW(AbTestPopupData::ParseVersion("1.-2"), ArgumentOutOfRangeException);
    // The component is a well-formed number, but 99999999999 exceeds 2147483647, the largest
    // 32-bit signed value, so the error is about range and not format.
    EXPECT_THROW(AbTestPopupData::ParseVersion("1.99999999999"), ArgumentOutOfRangeException);
}

TEST(AbTestPopupDataVersion, ComparesComponentsFromTheLeftWithMissingOnesLowest) {
    // Only the sign of the result has meaning, as the checks against 0 show.
    const auto compare = [](const char* a, const char* b) {
        return AbTestPopupData::CompareVersions(AbTestPopupData::ParseVersion(a), AbTestPopupData::ParseVersion(b));
    };
    EXPECT_LT(compare("1.0", "14.5"), 0);
    // Components compare as numbers: 2 is less than 10, although as text "2.10" would sort after
    // "10.1".
    EXPECT_LT(compare("2.10", "10.1"), 0);
    // A missing component ranks below an explicit 0, so "14.5" and "14.5.0" are not equal. A
    // target written with the extra zero is therefore a slightly higher one.
    EXPECT_LT(compare("14.5", "14.5.0"), 0);
    EXPECT_LT(compare("14.5.0", "14.5.0.0"), 0);
    // The first difference decides: 6 against 5 in the second place settles it, and the trailing
    // 9s are not considered.
    EXPECT_GT(compare("14.6", "14.5.9.9"), 0);
    EXPECT_EQ(compare("14.05", "14.5"), 0);
}

TEST(AbTestPopupData, ChoosesThePopupByTheCurrentVersion) {
    AbTestPopupData data;
    EXPECT_EQ(data.AttPopupTargetIosVersion(), "14.5");
    EXPECT_EQ(data.CurrentIosVersion().ToString(), "1.0");
    // The two popups exclude each other. The current version 1.0 is below the target 14.5, so the
    // GDPR popup is chosen.
    EXPECT_FALSE(data.IsShowAttPopup());
    EXPECT_TRUE(data.IsShowGdprPopup());

    // Equality is enough: with the target at 1.0 the current version has reached it, and the
    // choice flips to the ATT popup.
    data.SetAttPopupTargetIosVersion("1.0");
    EXPECT_TRUE(data.IsShowAttPopup());
    EXPECT_FALSE(data.IsShowGdprPopup());

    // The setter parses the text before storing it, so each failed call leaves the earlier target
    // in place, which the last check confirms with "1.0".
    EXPECT_THROW(data.SetAttPopupTargetIosVersion(""), ArgumentException);
    EXPECT_THROW(data.SetAttPopupTargetIosVersion("fourteen.5"), FormatException);
    EXPECT_THROW(data.SetAttPopupTargetIosVersion("-1.0"), ArgumentOutOfRangeException);
    EXPECT_EQ(data.AttPopupTargetIosVersion(), "1.0");
}

TEST(TestDataFields, ManifestValuesFillObjectsKnownOnlyAsTestData) {
    std::shared_ptr<IAbTestData> sampling = std::make_shared<ModulesSamplingAbTestData>();
    // The pointer has the base type only, so the field list is found through the type record of
    // the actual object. It is asserted non-null because the following lines dereference it.
    const auto* fields = ObjectOf(sampling).GetType()->GetAttribute<AbTestDataFieldsAttribute>();
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->fields.size(), 2u);
    EXPECT_EQ(fields->fields[0].name, "IsSamplingMigrationAllowed");

    const auto manifest = nlohmann::json::parse(R"({
        "IsSamplingMigrationAllowed": true,
        "SamplingTestDataPerModule": {"Modules.Adjust.AdjustAnalyticsServiceImplementor": {"SamplingDropPercent": 10}}
    })");
    // The loop runs over the record's fields, not over the manifest's keys. A field without a key
    // is skipped and keeps its value.
    for (const auto& field : fields->fields) {
        if (auto it = manifest.find(field.name); it != manifest.end()) field.decode(*sampling, *it, field.name);
    }
    auto& filled = dynamic_cast<ModulesSamplingAbTestData&>(*sampling);
    EXPECT_TRUE(filled.IsSamplingMigrationAllowed());
    // The map is replaced whole; a new entry starts from the record's defaults.
    ASSERT_EQ(filled.SamplingTestDataPerModule().size(), 1u);
    const auto& adjust = filled.SamplingTestDataPerModule().at(ModulesSamplingAbTestData::AdjustModuleName);
    EXPECT_EQ(adjust.SamplingDropPercent(), 10);
    // The JSON entry sets only the percentage, so the event list comes from a fresh record with
    // its 71 defaults.
    EXPECT_EQ(adjust.SamplingDropEvents().size(), 71u);

    nlohmann::json written = nlohmann::json::object();
    // Each field adds its own key to the same object, which is why the target is created as an
    // empty JSON object before the loop.
    for (const auto& field : fields->fields) field.encode(*sampling, written);
    EXPECT_EQ(written["SamplingTestDataPerModule"][ModulesSamplingAbTestData::AdjustModuleName]["SamplingDropPercent"], 10);

    // A value of the wrong kind is logged and keeps the default.
    RemoteAvailabilityAbTestData availability;
    loom::LogCapture capture;
    // The text "no" is not a boolean, so the first field stays true. The second is still read and
    // becomes false: one bad value does not stop the rest.
    FieldsFromJson(nlohmann::json::parse(R"({"IsApplicationEnabled": "no", "IsAppsflyerInitializationEnabled": false})"),
                   availability);
    EXPECT_TRUE(availability.IsApplicationEnabled());
    EXPECT_FALSE(availability.IsAppsflyerInitializationEnabled());
}

TEST(TestDataFields, PopupVersionAndRewardedPlacementsReadFromJson) {
    AbTestPopupData popup;
    // Version 0.9 is below the current 1.0, so the target counts as reached and the ATT popup is
    // shown.
    FieldsFromJson(nlohmann::json::parse(R"({"AttPopupTargetIosVersion": "0.9"})"), popup);
    EXPECT_TRUE(popup.IsShowAttPopup());
    EXPECT_EQ(FieldsToJson(popup)["AttPopupTargetIosVersion"], "0.9");

    std::vector<RvPlacementAbTestData> placements;
    // The codec handles the nested records by itself: a list of placements, each with its own
    // settings. The last argument names the value being decoded.
    FieldCodec<std::vector<RvPlacementAbTestData>>::Decode(
        nlohmann::json::parse(R"([{"PlacementName": "chest", "RvSettings": {"RewardedMain": [1], "RewardValue": 20}}])"),
        placements, "placements");
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].PlacementName(), "chest");
    EXPECT_EQ(placements[0].RvSettings().RewardedMain(), std::vector<State>{State::Rewarded});
    // RewardedMain is replaced by the single entry 1, which reads as Rewarded. The loop is absent
    // from the JSON and so keeps its two default entries.
    EXPECT_EQ(placements[0].RvSettings().RewardedLoop().size(), 2u);
    EXPECT_EQ(placements[0].RvSettings().RewardValue(), 20.0f);
}

}  // namespace

namespace {

TEST(DefaultTestDataTypes, AreCreatedByFullClassName) {
    // Registering twice on purpose: callers may repeat the call, and creation by name must still
    // work afterwards.
    Modules::General::Abstraction::DefaultTestDataTypes::Register();
    Modules::General::Abstraction::DefaultTestDataTypes::Register();
    Object made = TypeRegistry::Shared().Create("Modules.General.Abstraction.ModulesSamplingAbTestData");
    // The created object is untyped at first. As gives a pointer to the requested contract, and
    // the dynamic cast then confirms the concrete class.
    auto data = made.As<IAbTestData>();
    ASSERT_NE(data, nullptr);
    auto sampling = std::dynamic_pointer_cast<ModulesSamplingAbTestData>(data);
    ASSERT_NE(sampling, nullptr);
    // Three entries show that the object was built with its normal defaults and not left blank.
    EXPECT_EQ(sampling->SamplingTestDataPerModule().size(), 3u);
    EXPECT_TRUE(TypeRegistry::Shared().Create("Modules.General.Abstraction.AbTestPopupData").As<AbTestPopupData>());
}

}  // namespace
