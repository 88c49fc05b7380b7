/*
 * Converts classes to JSON and back through the field list each class declares, covering nested
 * objects, lists, an enum, a private member and a base class. Decoding goes into an object that
 * already holds its in-class defaults, so a field that was left alone can be told from one that
 * was overwritten.
 */
#include "core/system/FieldList.h"

#include <gtest/gtest.h>

namespace {

using namespace Modules::General;

enum class Mode { A = 0, B = 1 };

struct Inner {
    int x = 1;
    std::string y = "y";
    MODULES_FIELDS(Inner, x, y)
};

class Settings {
public:
    int count = 3;
    std::vector<std::string> names{"a", "b"};
    Inner inner;
    std::vector<Inner> items{Inner{}};
    Mode mode = Mode::A;
    double rate = 0.5;
    bool enabled = true;

private:
    std::string secret = "s";
    // Naming secret here is what lets JSON reach a private member, which the first test reads back
    // through Secret().
    MODULES_FIELDS(Settings, count, names, inner, items, mode, rate, enabled, secret)

public:
    const std::string& Secret() const { return secret; }
};

struct Derived : Settings {
    int extra = 9;
    MODULES_DERIVED_FIELDS(Derived, Settings, extra)
};

TEST(FieldList, OnlyPresentKeysOverwriteAndListsAreReplacedWhole) {
    Settings s;
    FieldsFromJson(nlohmann::json::parse(R"({"count": 5, "names": ["z"], "inner": {"y": "q"},
        "items": [{"x": 7}, {}], "mode": 1, "secret": "t", "unknown": 1})"),
                   s);
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.names, std::vector<std::string>{"z"});
    EXPECT_EQ(s.inner.x, 1);  // absent key keeps the value
    EXPECT_EQ(s.inner.y, "q");
    ASSERT_EQ(s.items.size(), 2u);
    EXPECT_EQ(s.items[0].x, 7);
    EXPECT_EQ(s.items[1].y, "y");  // new elements start from the class defaults
    EXPECT_EQ(s.mode, Mode::B);
    EXPECT_EQ(s.rate, 0.5);
    EXPECT_EQ(s.Secret(), "t");
}

TEST(FieldList, ValuesOfTheWrongKindKeepTheField) {
    std::vector<std::string> warnings;
    // The writer holds a reference to the local list, so it is reset right after decoding, before
    // the list goes out of scope.
    CustomDebug::SetWriter([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });
    Settings s;
    FieldsFromJson(nlohmann::json::parse(R"({"count": "many", "names": 3, "rate": true, "enabled": 1,
        "inner": [1]})"),
                   s);
    CustomDebug::SetWriter(nullptr);
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.names.size(), 2u);
    EXPECT_EQ(s.rate, 0.5);
    EXPECT_TRUE(s.enabled);
    // One warning for each mismatched key: count, names, rate, enabled and inner.
    EXPECT_EQ(warnings.size(), 5u);
}

TEST(FieldList, EncodesEveryFieldAndRoundTripsWithBaseFieldsFirst) {
    Derived d;
    d.count = 11;
    d.extra = 4;
    nlohmann::json j = FieldsToJson(d);
    EXPECT_EQ(j["count"], 11);
    EXPECT_EQ(j["extra"], 4);
    EXPECT_EQ(j["items"][0]["y"], "y");
    EXPECT_EQ(FieldsOf<Derived>().front().name, "count");
    Derived back;
    // Both fields are moved off the encoded 11 and 4, so only decoding can make the final
    // comparison equal.
    back.count = 0;
    back.extra = 0;
    FieldsFromJson(j, back);
    EXPECT_EQ(FieldsToJson(back), j);
}

}  // namespace
