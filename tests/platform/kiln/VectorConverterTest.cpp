/*
 * Tests turning vectors into JSON objects and back with VectorConverter. The tests cover which
 * types each switch allows, the exact text written, and what reading does with null, missing,
 * extra or wrongly typed members. Values are read back from the dumped text, so the number format
 * is checked along with the member names.
 */
#include <gtest/gtest.h>

#include "platform/kiln/VectorConverter.h"

namespace {

using Modules::Kiln::VectorConverter;

TEST(VectorConverterTest, EachKindFollowsItsSwitch) {
    VectorConverter all;
    EXPECT_TRUE(all.CanConvert<loom::Vec2>());
    EXPECT_TRUE(all.CanConvert<loom::Vec3>());
    EXPECT_TRUE(all.CanConvert<loom::Vec4>());
    EXPECT_FALSE(all.CanConvert<loom::Color>());
    EXPECT_FALSE(all.CanConvert<float>());

    // The switches stand for two, three and four components in that order.
    VectorConverter onlyThree(false, true, false);
    EXPECT_FALSE(onlyThree.CanConvert<loom::Vec2>());
    EXPECT_TRUE(onlyThree.CanConvert<loom::Vec3>());
    EXPECT_FALSE(onlyThree.CanConvert<loom::Vec4>());
}

TEST(VectorConverterTest, WritesMembersInOrderAsSingleNumbersAndReadsBack) {
    VectorConverter converter;
    // Keeps members in the order they were written; the plain json type sorts its keys and would
    // put w before x.
    nlohmann::ordered_json out;
    converter.WriteJson(out, loom::Vec2{0.1f, -2});
    EXPECT_EQ(out.dump(), R"({"x":0.1,"y":-2.0})");
    EXPECT_EQ(converter.Read<loom::Vec2>(nlohmann::json::parse(out.dump())), (loom::Vec2{0.1f, -2}));

    converter.WriteJson(out, loom::Vec3{1, 2.5f, 1.0f / 3.0f});
    // Written with single precision: 0.33333334 is enough to read the same float back, without the
    // extra digits of a double.
    EXPECT_EQ(out.dump(), R"({"x":1.0,"y":2.5,"z":0.33333334})");
    EXPECT_EQ(converter.Read<loom::Vec3>(nlohmann::json::parse(out.dump())), (loom::Vec3{1, 2.5f, 1.0f / 3.0f}));

    converter.WriteJson(out, loom::Vec4{1, 2, 3, 4});
    EXPECT_EQ(out.dump(), R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})");
    EXPECT_EQ(converter.Read<loom::Vec4>(nlohmann::json::parse(out.dump())), (loom::Vec4{1, 2, 3, 4}));
}

TEST(VectorConverterTest, NullOtherValuesAndMissingMembers) {
    VectorConverter converter;
    // Starts as a number, so a null afterwards must have been written by the converter.
    nlohmann::ordered_json out = 1;
    converter.WriteJson(out, Modules::Kiln::VectorValue{});
    EXPECT_TRUE(out.is_null());
    out = 1;
    converter.WriteJson(out, loom::Color(1, 0, 0, 1));
    EXPECT_TRUE(out.is_null());

    EXPECT_EQ(converter.Read<loom::Vec3>(nullptr), loom::Vec3{});
    // Members are found by name, so their order is free; y and z are missing and become 0.
    EXPECT_EQ(converter.Read<loom::Vec4>({{"w", 2}, {"x", 1}}), (loom::Vec4{1, 0, 0, 2}));
    EXPECT_EQ(converter.Read<loom::Vec2>({{"y", 3}, {"z", 9}}), (loom::Vec2{0, 3}));
    // Any other requested type reads four components.
    EXPECT_EQ(std::get<loom::Vec4>(converter.ReadJson({{"x", 1}}, typeid(int))), (loom::Vec4{1, 0, 0, 0}));

    EXPECT_THROW(converter.Read<loom::Vec2>({{"x", "one"}}), nlohmann::json::type_error);
    EXPECT_THROW(converter.Read<loom::Vec2>(nlohmann::json::array({1, 2})), nlohmann::json::type_error);
}

}  // namespace
