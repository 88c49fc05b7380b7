/*
 * Checks colour, vector, polynomial, random-draw and Bezier helpers against values small enough to
 * work out by hand. Results that must be exact are compared exactly, while roots and most colour
 * components get a tolerance. The root finders return their roots in a fixed order that is not
 * sorted, and the tests compare by position. Tests that draw random values seed the generator and
 * assert only properties that do not depend on the seed.
 */
#include "core/helpers/Bezier.h"
#include "core/helpers/Color32Extension.h"
#include "core/helpers/ColorExtension.h"
#include "core/helpers/CubicFunction.h"
#include "core/helpers/StackRandomizer.h"
#include "core/helpers/Vector2i.h"
#include "core/helpers/VectorExtension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/system/Exceptions.h"
#include "engine/os/Random.h"

namespace {

using namespace Modules::General;

// The integer form has alpha in the top byte, then red, green and blue, while the hex text puts
// alpha last. Mixing the two orders would swap channels.
TEST(Color32Extension, PackingAndHex) {
    const Color32 c{0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(Color32Extension::ToUInt(c), 0x44112233u);
    // Full alpha sets the sign bit, so the signed form is negative.
    EXPECT_EQ(Color32Extension::ToInt(Color32{0, 0, 0, 0xFF}), static_cast<std::int32_t>(0xFF000000u));
    EXPECT_EQ(Color32Extension::ToColor32(0x44112233u), c);
    EXPECT_EQ(Color32Extension::ToHex(c), "#11223344");
    // 250 + 10 stops at 255 instead of wrapping to 4, and alpha is left out of the shift.
    EXPECT_EQ(Color32Extension::Shift(Color32{250, 10, 0, 7}, 10), (Color32{255, 20, 10, 7}));
    EXPECT_EQ(Color32Extension::SetG(c, 0xAB), (Color32{0x11, 0xAB, 0x33, 0x44}));
}

struct HexCase {
    loom::Color color;
    const char* hex;
};

// Each channel is clamped to 0..1, multiplied by 255 and rounded, with ties going to the even
// number. In the last case 0.2 gives 51, which is 33 in hex, and 0.6 gives 153, which is 99.
TEST(ColorExtension, HexRoundsHalfToEvenAndClamps) {
    const HexCase cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, "#FF8000FF"},              // 127.5 -> 128
        {{2.5f / 255, 1.5f / 255, 0.5f / 255, 0.0f}, "#02020000"},  // 2.5 -> 2, 1.5 -> 2, 0.5 -> 0
        {{-1.0f, 2.0f, 0.2f, 0.6f}, "#00FF3399"},
    };
    for (const HexCase& c : cases) EXPECT_EQ(ColorExtension::ToHex(c.color), c.hex);
}

TEST(ColorExtension, HueSaturationBrightness) {
    EXPECT_FLOAT_EQ(ColorExtension::GetHue({1, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(ColorExtension::GetHue({0, 1, 0}), 120.0f);
    EXPECT_FLOAT_EQ(ColorExtension::GetHue({0, 0, 1}), 240.0f);
    // With red as the maximum and blue above green, the raw angle is -60 degrees, which wraps to
    // 300.
    EXPECT_FLOAT_EQ(ColorExtension::GetHue({1, 0, 1}), 300.0f);
    // Gray has no hue; 0 is returned instead of the result of dividing by a zero spread.
    EXPECT_FLOAT_EQ(ColorExtension::GetHue({0.5f, 0.5f, 0.5f}), 0.0f);
    EXPECT_FLOAT_EQ(ColorExtension::GetSaturation({0.5f, 0.5f, 0.5f}), 0.0f);
    EXPECT_FLOAT_EQ(ColorExtension::GetSaturation({1, 0, 0}), 1.0f);
    // The spread of 0.2 is divided by maximum plus minimum, 0.6, which gives one third.
    EXPECT_FLOAT_EQ(ColorExtension::GetSaturation({0.2f, 0.4f, 0.2f}), 0.2f / 0.6f);
    EXPECT_FLOAT_EQ(ColorExtension::GetBrightness({1, 0.5f, 0}), 0.5f);
    EXPECT_FLOAT_EQ(Color32Extension::GetHue(Color32{0, 255, 0, 255}), 120.0f);
}

// A negative shift darkens: 0.1 - 0.2 stops at 0, and alpha keeps its 0.3. Random colours are
// opaque whatever the draw.
TEST(ColorExtension, ShiftAndRandom) {
    const loom::Color shifted = ColorExtension::Shift({0.9f, 0.1f, 0.5f, 0.3f}, -0.2f);
    EXPECT_FLOAT_EQ(shifted.r, 0.7f);
    EXPECT_FLOAT_EQ(shifted.g, 0.0f);
    EXPECT_FLOAT_EQ(shifted.b, 0.3f);
    EXPECT_FLOAT_EQ(shifted.a, 0.3f);
    loom::Random::Seed(1);
    const loom::Color c = ColorExtension::RandomColor();
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(Color32Extension::RandomColor().a, 255);
}

// The result has the dimension of the first operand. A 2D vector added to a 3D one leaves z alone,
// and subtracting a 3D vector from a 2D one ignores z.
TEST(VectorExtension, ComponentEditsAndComparison) {
    const loom::Vec3 v{1, 2, 3};
    EXPECT_EQ(VectorExtension::Add(v, loom::Vec2{1, 1}), (loom::Vec3{2, 3, 3}));
    EXPECT_EQ(VectorExtension::Sub(loom::Vec2{1, 1}, v), (loom::Vec2{0, -1}));
    EXPECT_EQ(VectorExtension::Translate(loom::Vec2{1, 1}, 1.0f, 2.0f, 5.0f), (loom::Vec3{2, 3, 5}));
    EXPECT_EQ(VectorExtension::Translate(v, loom::Vec2{1, 1}), (loom::Vec3{2, 3, 3}));
    EXPECT_EQ(VectorExtension::FlipZ(VectorExtension::SetX(v, 7)), (loom::Vec3{7, 2, -3}));
    EXPECT_EQ(VectorExtension::Clamp(loom::Vec3{-1, 0.5f, 9}, 0.0f, 1.0f), (loom::Vec3{0, 0.5f, 1}));
    EXPECT_TRUE(VectorExtension::CompareTo(loom::Vec2{1, 1}, loom::Vec2{1.05f, 0.95f}, 0.1f));
    // A difference of exactly 0.5 fails at a tolerance of 0.5, so the bound is exclusive.
    EXPECT_FALSE(VectorExtension::CompareTo(loom::Vec2{1, 1}, loom::Vec2{1.5f, 1}, 0.5f));
}

// The text form has two spaces between the numbers and reads back to the same vector. Three parts
// or an empty text give zero, while a single unreadable part gives 0 for that component alone.
TEST(Vector2i, TextFormDistanceAndArithmetic) {
    EXPECT_EQ(Vector2i(3, -4).ToString(), "3  -4");
    EXPECT_EQ(Vector2i::FromString("3  -4"), Vector2i(3, -4));
    EXPECT_EQ(Vector2i::FromString("1 2 3"), Vector2i::zero);
    EXPECT_EQ(Vector2i::FromString("1 x"), Vector2i(1, 0));
    EXPECT_EQ(Vector2i::FromString(""), Vector2i::zero);
    // Distance is the sum of the axis differences, 3 + 4 = 7, not the straight-line length of 5.
    EXPECT_EQ(Vector2i::Distance({1, 2}, {4, -2}), 7);
    EXPECT_EQ(Vector2i::left + Vector2i::up, Vector2i(-1, 1));
    // 6 XOR 3 is 5.
    EXPECT_EQ(Vector2i(6, 3).GetHashCode(), 5);
    EXPECT_EQ(Vector2i(2, 5).ConvertToV3(), (loom::Vec3{2, 5, 0}));
}

// Compares by position, so the order of the roots is part of the check. The size assertion leaves
// the function before the loop could index past the shorter list.
void ExpectRoots(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "root " << i;
}

TEST(CubicFunction, RootsInTheirOrder) {
    // The expansion of (x-1)(x-2)(x-3), with coefficients given from the highest power down.
    ExpectRoots(CubicFunction::Solutions(1, -6, 11, -6), {1, 3, 2});
    ExpectRoots(CubicFunction::Solutions(1, 0, 0, -8), {2});
    // Equals (x-2)(x+1)^2; the double root -1 is listed once.
    ExpectRoots(CubicFunction::Solutions(1, 0, -3, -2), {2, -1});
    // The double root 1 is not listed (S is negative there).
    ExpectRoots(CubicFunction::Solutions(1, 0, -3, 2), {-2});
    // Twice the first cubic, so it has the same roots: the leading coefficient need not be 1.
    ExpectRoots(CubicFunction::Solutions(2, -12, 22, -12), {1, 3, 2});
}

// Solves fourth-degree equations and returns four entries in each case here. The first is
// (x^2-1)(x^2-4), the second (x-1)(x+1)(x-2)(x-3).
TEST(QuadraticFunction, FourRootsOfTheMonicQuartic) {
    ExpectRoots(QuadraticFunction::Solutions(1, 0, -5, 0, 4), {2, -2, 1, -1});
    ExpectRoots(QuadraticFunction::Solutions(1, -5, 5, 5, -6), {2, 1, 3, -1});
    // x^4 + 1 has no real root: every entry is not-a-number.
    const auto none = QuadraticFunction::Solutions(1, 0, 0, 0, 1);
    ASSERT_EQ(none.size(), 4u);
    for (float r : none) EXPECT_TRUE(std::isnan(r));
}

TEST(StackRandomizer, RecentDrawsAreExcluded) {
    // Remembering 5 draws out of 3 objects would leave nothing to draw, so the size is cut to 2.
    EXPECT_EQ(StackRandomizer(3, 5).stackSize(), 2);
    loom::Random::Seed(42);
    // Four values starting at 10, with the last two draws excluded from the next one.
    StackRandomizer randomizer(10, 4, 2);
    EXPECT_EQ(randomizer.objects(), (std::vector<std::int32_t>{10, 11, 12, 13}));
    std::vector<std::int32_t> draws;
    for (int i = 0; i < 200; ++i) draws.push_back(randomizer.GetRandomIndex());
    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_GE(draws[i], 10);
        EXPECT_LE(draws[i], 13);
        // Holds for any seed: a draw differs from the one before and, further down, from the one
        // before that.
        if (i >= 1) {
            EXPECT_NE(draws[i], draws[i - 1]);
        }
        if (i >= 2) {
            EXPECT_NE(draws[i], draws[i - 2]);
        }
    }
    // The largest stack size leaves one candidate: a fixed cycle.
    StackRandomizer cycle(3, 2);
    // Braced initialisation evaluates from left to right, so the three draws are stored in the
    // order they were made.
    std::vector<std::int32_t> first{cycle.GetRandomIndex(), cycle.GetRandomIndex(), cycle.GetRandomIndex()};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cycle.GetRandomIndex(), first[static_cast<std::size_t>(i % 3)]);
    // With no objects, construction succeeds and only the draw throws.
    StackRandomizer empty(0, 1);
    EXPECT_THROW(empty.GetRandomIndex(), InvalidOperationException);
}

TEST(Bezier, PointsAndCurves) {
    // A curve of n points leaves out the start and includes the end, so 4 steps over a length of 4
    // land on 1, 2, 3 and 4.
    const auto line = Bezier::GetLinearCurve({0, 0, 0}, {4, 0, 0}, 4);
    EXPECT_EQ(line, (std::vector<loom::Vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    EXPECT_TRUE(Bezier::GetLinearCurve({0, 0, 0}, {4, 0, 0}, 0).empty());
    // The pivot comes after both end points. At t = 0.5 the weights are 1/4, 1/2 and 1/4, giving x
    // = 0.5 + 0.5 and y = 1.
    EXPECT_EQ(Bezier::GetQuadraticPoint({0, 0, 0}, {2, 0, 0}, {1, 2, 0}, 0.5f), (loom::Vec3{1, 1, 0}));
    // The weights are 1/8, 3/8, 3/8 and 1/8, so y = 3 * 3/8 + 3 * 3/8 = 2.25.
    EXPECT_EQ(Bezier::GetCubicPoint({0, 0, 0}, {3, 0, 0}, {1, 3, 0}, {2, 3, 0}, 0.5f), (loom::Vec3{1.5f, 2.25f, 0}));
    // Steps of 1/n are mostly inexact in binary floating point, yet the last point must equal the
    // end exactly.
    for (int n : {3, 7, 10, 41, 49}) {
        EXPECT_EQ(Bezier::GetCubicCurve({0, 0, 0}, {5, 1, 2}, {1, 3, 0}, {2, 3, 0}, n).back(), (loom::Vec3{5, 1, 2}));
    }
    // Equal pivots fall back to the quadratic curve.
    EXPECT_EQ(Bezier::GetCubicCurve({0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, 2, 0}, 2),
              Bezier::GetQuadraticCurve({0, 0, 0}, {2, 0, 0}, loom::Vec3{1, 2, 0}, 2));
}

TEST(Bezier, CurvinessBendsBelowForLeftToRight) {
    const auto curve = Bezier::GetQuadraticCurve({0, 0, 0}, {4, 0, 0}, 1.0f, 2);
    ASSERT_EQ(curve.size(), 2u);
    // Pivot (2, -2, 0): the midpoint of the curve is at y = -1.
    EXPECT_FLOAT_EQ(curve[0].x, 2.0f);
    EXPECT_FLOAT_EQ(curve[0].y, -1.0f);
    EXPECT_EQ(curve[1], (loom::Vec3{4, 0, 0}));
    // Without curviness the pivot has no effect, and the points match the straight line exactly.
    EXPECT_EQ(Bezier::GetQuadraticCurve({0, 0, 0}, {4, 0, 0}, 0.0f, 2), Bezier::GetLinearCurve({0, 0, 0}, {4, 0, 0}, 2));
    // Start and end meeting in the x-y plane: no side to bend to, a straight line instead of NaN points.
    const auto vertical = Bezier::GetQuadraticCurve({1, 1, 0}, {1, 1, 4}, 1.0f, 2);
    EXPECT_EQ(vertical.back(), (loom::Vec3{1, 1, 4}));
    EXPECT_FALSE(std::isnan(vertical.front().x));
}

}  // namespace
