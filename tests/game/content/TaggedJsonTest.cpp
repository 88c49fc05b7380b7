/*
 * Checks the tagged binary form of JSON in both directions: the exact bytes written, the values
 * read back, and the errors given for damaged input. Each node starts with a tag byte, and arrays,
 * objects and texts state their size before their content, which lets the reader notice input that
 * ends early. Numbers are stored as doubles, so an integer keeps its value but not its type.
 */
#include "game/content/TaggedJson.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Takes ints so that bytes above 127, such as 0xC3, can be listed without a narrowing error; the
// cast then keeps the low eight bits.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Mixes the shapes that can go wrong: empty containers, nesting, null, both booleans, letters of
// several bytes, and a text of 300 bytes whose length does not fit in one byte.
json Fixture() {
    return json::parse(R"([
        {"words":[3,3,4],"diffmin":2,"diffmax":9,"bonuscoinsfactor":0.25,
         "fixedlevel":{"tr":["iki","kış"],"ru":["ёж"]},"keywords":{"en":"cake"}},
        {"words":[],"flag":true,"off":false,"none":null,"nested":[[[]],{}],"long":")" +
                       std::string(300, 'x') + R"("}
    ])");
}

// Tag 1 opens an array, with its count of 5 in four bytes, low byte first. Tag 3 is a text with
// its length in bytes, so "é" counts as 2. Tag 4 is a double, 5 is null and 6 a boolean. Tag 2 is
// an object, whose key has a length but no tag of its own.
TEST(TaggedJson, WritesTheDocumentedBytes) {
    // ["é", 1.5, null, true, {"k": []}]
    const std::string expected = Bytes({1, 5, 0, 0, 0,                       //
                                        3, 2, 0xC3, 0xA9,                    //
                                        4, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,     //
                                        5,                                   //
                                        6, 1,                                //
                                        2, 1, 0, 0, 0, 1, 'k', 1, 0, 0, 0, 0});
    const json value = json::parse(R"(["é", 1.5, null, true, {"k": []}])");
    EXPECT_EQ(TaggedJson::Write(value), expected);
    EXPECT_EQ(TaggedJson::Read(expected), value);

    // A text of 300 bytes: its length in two 7-bit groups, low group first.
    const std::string text = TaggedJson::Write(json(std::string(300, 'a')));
    // 300 is 2 * 128 + 44. The low group 44 gets the top bit to say that more follows, giving
    // 0xAC, and the second byte is 2.
    EXPECT_EQ(text.substr(0, 3), Bytes({3, 0xAC, 0x02}));
}

TEST(TaggedJson, RoundTripsAFixtureItWrote) {
    const json fixture = Fixture();
    const std::string bytes = TaggedJson::Write(fixture);
    std::string error;
    const auto read = TaggedJson::Read(bytes, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, fixture);  // integers come back as doubles of the same value
    // The comparison above treats 3 and 3.0 as equal, so it cannot show the change of type; this
    // line does.
    EXPECT_TRUE((*read)[0]["words"][0].is_number_float());
}

TEST(TaggedJson, TruncationAtEveryByteIsAReadError) {
    const std::string bytes = TaggedJson::Write(Fixture());
    // Starts with empty input and stops one byte short of the whole, so each proper prefix has to
    // fail and give a reason.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::string error;
        EXPECT_FALSE(TaggedJson::Read(std::string_view(bytes).substr(0, size), &error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

TEST(TaggedJson, RejectsBadTagsCountsLengthsAndNesting) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // Arrays of one element around a null: the null sits at depth kMaxDepth, or one deeper.
    std::string deep;
    for (int i = 1; i < TaggedJson::kMaxDepth; ++i) deep += Bytes({1, 1, 0, 0, 0});
    // Built from deep before deep gets its own closing null; after that, the null would end the
    // innermost array too early. The extra array in front moves the null from depth 64 to 65.
    const std::string tooDeep = Bytes({1, 1, 0, 0, 0}) + deep + Bytes({5});
    deep += Bytes({5});
    // Sizes are checked against the bytes left: E8 03 is 1000 with 3 bytes to go, and 90 4E is 16
    // + 78 * 128 = 10000 with one. A count of four FF bytes is -1 as a signed number, and a length
    // of five 7-bit groups can exceed 32 bits. C3 28 is a lead byte without its continuation byte.
    const Case cases[] = {
        {"unknown tag", Bytes({1, 1, 0, 0, 0, 7}), "unknown tag 7 at byte 5"},
        {"tag zero", Bytes({0}), "unknown tag 0"},
        {"array count past the file", Bytes({1, 0xE8, 0x03, 0, 0, 5, 5, 5}), "count 1000 larger than the 3 bytes left"},
        {"huge count", Bytes({1, 0xFF, 0xFF, 0xFF, 0x7F}), "larger than the 0 bytes left"},
        {"negative count", Bytes({2, 0xFF, 0xFF, 0xFF, 0xFF}), "negative count -1"},
        {"object count past the file", Bytes({2, 2, 0, 0, 0, 1, 'k', 5}), "count 2 larger"},
        {"text past the file", Bytes({3, 0x90, 0x4E, 'a'}), "text length 10000 larger than the 1 bytes left"},
        {"length past 32 bits", Bytes({3, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "text length past 32 bits"},
        {"not UTF-8", Bytes({3, 2, 0xC3, 0x28}), "not UTF-8"},
        {"bytes after the top node", Bytes({5, 5}), "1 bytes after the top node"},
        {"too deep", tooDeep, "nesting deeper than 64"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TaggedJson::Read(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_TRUE(TaggedJson::Read(deep));  // exactly at the limit
    // Write puts 1 for true, yet the reader also takes 2 as true instead of reporting an error.
    EXPECT_EQ(TaggedJson::Read(Bytes({6, 2})), json(true));
}

}  // namespace
