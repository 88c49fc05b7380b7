/*
 * Checks the text search that finds a store version in a page and the parsing and ordering of
 * versions, with no server or clock involved.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/inappupdate/StoreVersion.h"

namespace {

using Modules::General::InAppUpdate::AppVersion;
using Modules::General::InAppUpdate::FindStoreVersion;

// A match needs three opening brackets, three components of at most three digits, and two closing
// brackets. A near miss such as "1.4" does not stop the search, which goes on to 1.2.3. The
// megabyte of brackets checks that a page full of false starts still ends.
TEST(StoreVersionTest, TheBracketedVersionIsFoundOnlyWithShortComponents) {
    struct Case {
        std::string page;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {R"(x,[[["2.10.300"]],y)", "2.10.300"},
        {R"([[["2.10.3000"]])", std::nullopt},
        {R"([[[["1.4.12"]]])", "1.4.12"},
        {R"([[["1.4"]] [[["1.2.3"]])", "1.2.3"},
        {R"([[["1.2.3"])", std::nullopt},
        {R"([["1.2.3"]])", std::nullopt},
        {"", std::nullopt},
        {std::string(1 << 20, '['), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindStoreVersion(c.page), c.found) << c.page.substr(0, 40);
}

// Components compare as numbers, so 1.2.5 is below 1.10 because 2 is below 10.
TEST(StoreVersionTest, VersionsParseAndAMissingComponentRanksLower) {
    EXPECT_LT(*AppVersion::Parse("1.2"), *AppVersion::Parse("1.2.0"));
    EXPECT_LT(*AppVersion::Parse("1.2.0"), *AppVersion::Parse("1.3.0"));
    EXPECT_LT(*AppVersion::Parse("1.2.5"), *AppVersion::Parse("1.10"));
    EXPECT_EQ(*AppVersion::Parse("1.3.0"), *AppVersion::Parse("1.3.0"));
    EXPECT_EQ(AppVersion::Parse("1.2.3.4")->ToString(), "1.2.3.4");
    // Two to four numeric components are accepted; a number too large for 32 bits is refused, not
    // wrapped.
    for (const char* bad : {"1", "1.2.3.4.5", "1..2", "1.2.", "a.b", "", "1.2-beta", "1.9999999999"})
        EXPECT_FALSE(AppVersion::Parse(bad).has_value()) << bad;
}

}  // namespace
