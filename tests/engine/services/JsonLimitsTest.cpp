/*
 * Checks the depth and size limits placed on JSON from outside, both in the depth scan over raw
 * text and in the parser, which either reports a reason or throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/os/JsonLimits.h"

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonLimits, DepthIsCountedOnTheTextWithStringsAndEscapesSkipped) {
    // This and the next line pin the default limit: 64 levels pass, 65 do not.
    EXPECT_TRUE(loom::JsonDepthWithin(Nested(64)));
    EXPECT_FALSE(loom::JsonDepthWithin(Nested(65)));
    // Brackets inside strings do not count, and the escaped quote does not end its string, so the
    // depth is 1.
    EXPECT_TRUE(loom::JsonDepthWithin(R"({"a":"[[[[[[","b":"\"{{{{"})", 1));
    EXPECT_FALSE(loom::JsonDepthWithin(R"({"a":{"b":1}})", 1));
    EXPECT_TRUE(loom::JsonDepthWithin("]]]]{}", 1));  // stray closers never go below zero
}

TEST(JsonLimits, OutsideTextIsRefusedWhenTooDeepTooLargeOrBroken) {
    struct Case { std::string text; loom::JsonLimits limits; bool ok; const char* why; };
    const Case cases[] = {
        {R"({"coins":5})", {}, true, ""},
        {Nested(60000), {}, false, "deeper than 64"},
        {Nested(10), {1 << 20, 8}, false, "deeper than 8"},
        {std::string(100, ' ') + "1", {50, 64}, false, "over the limit"},
        {"{\"a\":", {}, false, "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto value = loom::ParseOutsideJson(c.text, c.limits, &why);
        EXPECT_EQ(value.has_value(), c.ok) << c.text.substr(0, 20);
        if (!c.ok) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_THROW(loom::ParseOutsideJsonOrThrow(c.text, c.limits), std::runtime_error);
        }
    }
    EXPECT_EQ(loom::ParseOutsideJsonOrThrow(R"({"coins":5})")["coins"], 5);
}

}  // namespace
