/*
 * Exercises ColorConverter, which writes loom::Color and Color32 as JSON objects of four channels
 * between 0 and 1 and reads them back. Float channels are kept as they are, while byte channels
 * are divided by 255 on writing, then scaled and rounded on reading. The tests cover exact text,
 * round trips, null and malformed input.
 */
#include <gtest/gtest.h>

#include "core/system/Exceptions.h"
#include "platform/kiln/ColorConverter.h"

namespace {

using Modules::General::Color32;
using Modules::Kiln::ColorConverter;

TEST(ColorConverterTest, ConvertsExactlyTheTwoColourKinds) {
    ColorConverter converter;
    EXPECT_TRUE(converter.CanConvert<loom::Color>());
    EXPECT_TRUE(converter.CanConvert<Color32>());
    EXPECT_FALSE(converter.CanConvert<loom::Vec3>());
    EXPECT_FALSE(converter.CanConvert<int>());
    // A marker value: it must still be there after the throw, so the converter checks the type
    // before it touches the output.
    nlohmann::ordered_json out = "untouched";
    EXPECT_THROW(converter.WriteJson(out, loom::Vec3{1, 2, 3}), Modules::General::InvalidCastException);
    EXPECT_EQ(out, "untouched");
}

TEST(ColorConverterTest, ByteColourWritesAlphaFirstAsSingleNumbersAndReadsBack) {
    ColorConverter converter;
    nlohmann::ordered_json out;
    converter.WriteJson(out, Color32(255, 0, 128, 255));
    // The ordered JSON keeps the order of writing, so "a" stands first. The byte 128 becomes 128 /
    // 255, printed with the digits of a single-precision number, 0.5019608; a double would show
    // more.
    EXPECT_EQ(out.dump(), R"({"a":1.0,"r":1.0,"g":0.0,"b":0.5019608})");
    EXPECT_EQ(converter.Read<Color32>(nlohmann::json::parse(out.dump())), Color32(255, 0, 128, 255));

    converter.WriteJson(out, loom::Color(0.25f, 0.5f, 0.75f, 1.0f));
    // These channels are exact binary fractions, so they can be compared for equality without a
    // tolerance.
    const auto color = converter.Read<loom::Color>(nlohmann::json::parse(out.dump()));
    EXPECT_EQ(color.r, 0.25f);
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_EQ(color.b, 0.75f);
    EXPECT_EQ(color.a, 1.0f);

    // Every byte value comes back through its text.
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        // Each call replaces what the output held, so one variable can serve all 256 rounds.
        converter.WriteJson(out, Color32(byte, byte, byte, byte));
        ASSERT_EQ(converter.Read<Color32>(nlohmann::json::parse(out.dump())), Color32(byte, byte, byte, byte)) << v;
    }
}

TEST(ColorConverterTest, NullMeansNoColour) {
    ColorConverter converter;
    nlohmann::ordered_json out = 1;
    // A ColorValue without a colour is written as null. Read back, null gives all channels zero,
    // alpha included, and not an error.
    converter.WriteJson(out, Modules::Kiln::ColorValue{});
    EXPECT_TRUE(out.is_null());
    EXPECT_EQ(converter.Read<Color32>(nullptr), Color32(0, 0, 0, 0));
    const auto color = converter.Read<loom::Color>(nullptr);
    EXPECT_EQ(color.r + color.g + color.b + color.a, 0.0f);
}

TEST(ColorConverterTest, ByteChannelsRoundHalvesToEvenInAnyMemberOrder) {
    ColorConverter converter;
    // Only "r" varies. It stands last and after an unknown member, so the reader has to find
    // channels by name and pass over the rest.
    const auto read = [&](double r) {
        return converter.Read<Color32>({{"g", 0}, {"x", "ignored"}, {"b", 0}, {"a", 1}, {"r", r}}).r;
    };
    // Scaled by 255, the first three inputs are 0.5, 1.5 and 2.5, which become 0, 2 and 2;
    // rounding halves up would give 1, 2 and 3. The last, 0.999, scales to 254.745 and becomes
    // 255.
    EXPECT_EQ(read(0.5 / 255.0), 0);
    EXPECT_EQ(read(1.5 / 255.0), 2);
    EXPECT_EQ(read(2.5 / 255.0), 2);
    EXPECT_EQ(read(0.999), 255);
}

TEST(ColorConverterTest, MalformedColoursFailToRead) {
    ColorConverter converter;
    const nlohmann::json bad[] = {
        {{"r", 1}, {"g", 1}, {"b", 1}},                    // no "a"
        {{"r", 1}, {"g", "1"}, {"b", 1}, {"a", 1}},        // a text channel
        nlohmann::json::array({1, 1, 1, 1}),               // not an object
        42,
    };
    for (const auto& json : bad) {
        SCOPED_TRACE(json.dump());
        EXPECT_THROW(converter.Read<Color32>(json), nlohmann::json::exception);
        EXPECT_THROW(converter.Read<loom::Color>(json), nlohmann::json::exception);
    }
    // Outside 0..255 once scaled: only the byte colour refuses.
    const nlohmann::json bright = {{"r", 1.01}, {"g", 0}, {"b", -0.5}, {"a", 1}};
    // Red scales to 257.55 and blue to -127.5, and neither fits a byte. They are refused rather
    // than clamped, while the float colour keeps 1.01 as it is.
    EXPECT_THROW(converter.Read<Color32>(bright), nlohmann::json::exception);
    EXPECT_FLOAT_EQ(converter.Read<loom::Color>(bright).r, 1.01f);
}

}  // namespace
