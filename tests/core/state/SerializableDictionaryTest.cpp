/*
 * Checks a dictionary that is stored as two parallel lists, keysList and valuesList, and is
 * rebuilt from them when the settings object holding it is loaded.
 */
#include "core/state/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Modules::General;

struct GroupsSettings {
    SerializableDictionary<std::string, int> groups;
    MODULES_FIELDS(GroupsSettings, groups)
};

TEST(SerializableDictionary, RebuiltFromTheListsAfterLoading) {
    GroupsSettings settings;
    FieldsFromJson(nlohmann::json::parse(R"({"groups": {"keysList": ["a", "b", "c"], "valuesList": [1, 2]}})"), settings);
    // Keys and values are paired by position up to the end of the shorter list, so c has no
    // partner and is left out.
    EXPECT_EQ(settings.groups.Count(), 2u);  // three keys, two values
    EXPECT_EQ(settings.groups.Get("b"), 2);
    EXPECT_EQ(settings.groups.Get("c", -1), -1);
    EXPECT_FALSE(settings.groups.ContainsKey("c"));

    // Loading into an object already in use replaces its entries: of the earlier a and b, only the
    // newly loaded a remains.
    FieldsFromJson(nlohmann::json::parse(R"({"groups": {"keysList": ["a", "a"], "valuesList": [1, 5]}})"), settings);
    EXPECT_EQ(settings.groups.Count(), 1u);
    EXPECT_EQ(settings.groups.Get("a"), 5);  // a repeated key takes its last value

    settings.groups["z"] = 9;  // not part of the stored form
    EXPECT_TRUE(settings.groups.ContainsValue(9));
    EXPECT_EQ(FieldsToJson(settings)["groups"]["keysList"].size(), 2u);
    int value = 0;
    EXPECT_TRUE(settings.groups.TryGetValue("z", value));
    EXPECT_TRUE(settings.groups.Remove("z"));
    EXPECT_FALSE(settings.groups.TryGetValue("z", value));
}

}  // namespace
