/*
 * Paints a round 256-pixel picture for a component id out of signed distance shapes, with no image
 * files. Paint looks the id up in a colour table and, for each pixel, runs Draw to layer the motif
 * and then lays the result over a tinted disc. Picture and PaintAhead go through a shelf that
 * knows pictures by number; the shelf's callback turns the number back into an id and calls Paint.
 * An id without a drawing ends up as a plain grey tile on each of these paths.
 */
#include "game/views/kit/ComponentPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "game/views/kit/PictureShelf.h"
#include "game/views/kit/PopupKit.h"

namespace ComponentPictures {
namespace {

using loom::Color;
using loom::Vec2;
using PopupKit::Covered;
using PopupKit::Coverage;
using PopupKit::Darker;
using PopupKit::Lighter;
using PopupKit::Over;

// Draw's coordinates are plain numbers meant for a 256-pixel square centred on 128, while the tile
// follows kSize. Changing the size alone would move the tile away from the drawings.
constexpr int kSize = 256;
constexpr std::uint32_t kPlainTile = 0xDCD5CA;  // the light look's grey, fixed: painters read no look
constexpr float kPi = 3.14159265f;

// What a component's picture shows; several components share a drawing in their own colours.
enum class Motif {
    Loaf, Bun, FlatBread, ToastSlice, Carton, Bottle, Jar, Apple, Plum, Melon, Fig, Olive, Nut, Truffle,
    Turnip, Cabbage, Date, Lemon, Pear, Banana, Mango, Kiwi, Pod, HerbFine, HerbBroad, HerbSmall, Fish,
    Drumstick, Bird, CakeSlice, Tart, Cup, Waffle, PizzaSlice, Bowl, Pan, Ear, Panicle, Seeds, StarAnise,
    Roe, Shaker, Sushi, Skewer, Block, Lasagna, Salami, Taco, Ravioli, Pasta, Blob, Cream, Mousse, Pudding,
};

// The colours are 0xRRGGBB values. What each one paints depends on the motif: main is the contents
// of a Jar but the dish of a Bowl, whose contents take accent. Read the motif's case in Draw
// before changing an entry.
struct Drawing {
    Motif motif;
    std::uint32_t main;    // the thing itself
    std::uint32_t accent;  // its second colour (a leaf, a lid, a filling ...)
    std::uint32_t extra;   // a third one for the details (seeds, dots, a cap ...)
};

const std::unordered_map<std::string_view, Drawing>& Drawings() {
    // Built on the first call and constant afterwards. The keys are views of string literals, so
    // they stay valid for the whole run and Keys() can hand them out without copying the text.
    static const std::unordered_map<std::string_view, Drawing> table{
        {"bread", {Motif::Loaf, 0xC98A4B, 0xE8C48E, 0x8A5424}},
        {"milk", {Motif::Carton, 0xF7F7F2, 0x3D8BE0, 0xFFFFFF}},
        {"honey", {Motif::Jar, 0xE9A21F, 0x8A5424, 0xF6D36B}},
        {"apple", {Motif::Apple, 0xD93A32, 0x4CA64C, 0x7A4A22}},
        {"pear", {Motif::Pear, 0xC9D44A, 0x4CA64C, 0x7A4A22}},
        {"plum", {Motif::Plum, 0x6B3A8C, 0x4CA64C, 0x7A4A22}},
        {"banana", {Motif::Banana, 0xF5D040, 0x6B4A1E, 0xFFF0A0}},
        {"mango", {Motif::Mango, 0xF2A23A, 0xE5484D, 0x4CA64C}},
        {"kiwi", {Motif::Kiwi, 0x8CC63F, 0x7A5A34, 0x2A2A1E}},
        {"cabbage", {Motif::Cabbage, 0x9CCB6A, 0xD8EDB8, 0x6A9A3C}},
        {"bean", {Motif::Pod, 0x5DAE4A, 0x8ED46E, 0x3C7A2E}},
        {"dill", {Motif::HerbFine, 0x5DAE4A, 0x3C7A2E, 0xE8D44A}},
        {"perch", {Motif::Fish, 0x9DB04A, 0x3E4A22, 0xF2E6B0}},
        {"salmon", {Motif::Fish, 0xF08A6C, 0x9A4A3A, 0xFCD2C0}},
        {"lemon", {Motif::Lemon, 0xF7DA3A, 0x4CA64C, 0xFFF4A8}},
        {"chicken", {Motif::Drumstick, 0xC8702E, 0xF5EEDD, 0xE8A060}},
        {"duck", {Motif::Bird, 0x9A7048, 0x2E7A4A, 0xF2A024}},
        {"goose", {Motif::Bird, 0xEDEDE6, 0xF5F5F0, 0xF2A024}},
        {"cake", {Motif::CakeSlice, 0xF3C2CF, 0xFFF6EA, 0xD93A32}},
        {"cream", {Motif::Cream, 0xFFF6E6, 0xE8D8C0, 0xFFFFFF}},
        {"cocoa", {Motif::Cup, 0xE5484D, 0x7A4A2A, 0xFFF0F0}},
        {"coffee", {Motif::Cup, 0xF5F2EA, 0x4A2E1E, 0xC8C0B0}},
        {"waffle", {Motif::Waffle, 0xE8B45A, 0xB87A2E, 0xFFF0D0}},
        {"toast", {Motif::ToastSlice, 0xB8702E, 0xF2D29A, 0xE8B45A}},
        {"pizza", {Motif::PizzaSlice, 0xF6D35A, 0xC8843A, 0xD93A32}},
        {"olive", {Motif::Olive, 0x6E8A2E, 0x4CA64C, 0xB8D07A}},
        {"sauce", {Motif::Jar, 0xC8322A, 0xF2E6D0, 0xE8705A}},
        {"pasta", {Motif::Pasta, 0xF2CF6A, 0xC89A3A, 0xFFF0B8}},
        {"sage", {Motif::HerbBroad, 0x9AB08A, 0x5E7A4E, 0xC8D8B8}},
        {"thyme", {Motif::HerbSmall, 0x6E9A4E, 0x6B4A2E, 0x9CC07A}},
        {"wheat", {Motif::Ear, 0xE2B44E, 0xB8862E, 0xE2B44E}},
        {"barley", {Motif::Ear, 0xD8C07A, 0xA8904A, 0xF0E0A8}},
        {"oats", {Motif::Panicle, 0xE8D8A0, 0xB8A060, 0xC8B070}},
        {"rice", {Motif::Bowl, 0x3D8BE0, 0xFAFAF2, 0xE6E6DA}},
        {"sesame", {Motif::Seeds, 0xF0E0B8, 0xC8A870, 0x6B4A2E}},
        {"mint", {Motif::HerbBroad, 0x3CB878, 0x2A8050, 0x9AE0B8}},
        {"melon", {Motif::Melon, 0xE8D06A, 0xB8A040, 0x6B8A2E}},
        {"fig", {Motif::Fig, 0x7A3A6A, 0x4CA64C, 0xE06A7A}},
        {"date", {Motif::Date, 0x8A4A22, 0x5A2E14, 0xC87A4A}},
        {"wine", {Motif::Bottle, 0x5A1E36, 0xF2E6D0, 0x8A2E4A}},
        {"salt", {Motif::Shaker, 0xF5F5F0, 0x9AA0A8, 0x4A4E54}},
        {"nut", {Motif::Nut, 0xD8A060, 0x8A5A2E, 0x6B4A2E}},
        {"yogurt", {Motif::Jar, 0xFAF6EE, 0xE85A8A, 0xFFFFFF}},
        {"kefir", {Motif::Carton, 0xF7F7F2, 0x4CA64C, 0xFFFFFF}},
        {"muesli", {Motif::Bowl, 0xE8705A, 0xE8D0A0, 0xB8402A}},
        {"anise", {Motif::StarAnise, 0x8A4A22, 0xC8844A, 0x5A2E14}},
        {"cumin", {Motif::HerbSmall, 0x5E8A3E, 0x5A4A2E, 0x8AB86A}},  // its words name oregano
        {"curry", {Motif::Bowl, 0x2FA7A0, 0xE8A024, 0xF2D24A}},
        {"carp", {Motif::Fish, 0xD8A040, 0x8A5A22, 0xF2DCA0}},
        {"herring", {Motif::Fish, 0x8AA0B8, 0x3E4E62, 0xE6EEF4}},
        {"caviar", {Motif::Roe, 0x2A2A2E, 0xB8BCC4, 0x6A6E7A}},
        {"kebab", {Motif::Skewer, 0x8A4A22, 0x4CA64C, 0xD93A32}},
        {"sushi", {Motif::Sushi, 0x1E2E22, 0xFAFAF2, 0xF08A6C}},
        {"ketchup", {Motif::Bottle, 0xD92A22, 0xF5F5F0, 0xF5F5F0}},
        {"rye", {Motif::Ear, 0xB8905A, 0x8A6A3A, 0xB8905A}},
        {"millet", {Motif::Panicle, 0xF2D24A, 0xB8A040, 0xE8C030}},
        {"turnip", {Motif::Turnip, 0xF5F0F2, 0x9A4A8A, 0x4CA64C}},
        {"soup", {Motif::Bowl, 0xF2E6D0, 0xE8704A, 0x4CA64C}},
        {"truffle", {Motif::Truffle, 0x4A3A2E, 0x2E241C, 0x6B5A4A}},
        {"tofu", {Motif::Block, 0xF5F0E0, 0xD8D0B8, 0xFFFFFF}},
        {"soy", {Motif::Bottle, 0x3A2414, 0xD93A32, 0xF2E6D0}},
        {"wasabi", {Motif::Blob, 0x8CC63F, 0x5E9A2A, 0xC8EE8A}},
        {"lasagna", {Motif::Lasagna, 0xF2CF6A, 0xC8322A, 0x4CA64C}},
        {"risotto", {Motif::Bowl, 0x2E2E2E, 0xF2E6C0, 0x4CA64C}},
        {"salami", {Motif::Salami, 0xB83A3A, 0xF5D8D0, 0x7A2222}},
        {"hummus", {Motif::Bowl, 0x3D8BE0, 0xE8D0A0, 0xC8502A}},
        {"pita", {Motif::FlatBread, 0xE8C48E, 0xC98A4B, 0xF5E0B8}},
        {"pudding", {Motif::Pudding, 0xF2D27A, 0x8A4A1E, 0xFFFFFF}},
        {"nougat", {Motif::Block, 0xFAF2E6, 0xE8C0C8, 0xB8864A}},
        {"fondue", {Motif::Bowl, 0xC8322A, 0xF2D24A, 0xE8B830}},
        {"taco", {Motif::Taco, 0xF2C24A, 0x4CA64C, 0xD93A32}},
        {"paella", {Motif::Pan, 0x3A3A3E, 0xF2C230, 0xD93A32}},
        {"ravioli", {Motif::Ravioli, 0xF2D68A, 0xD8B05A, 0x4CA64C}},
        {"pesto", {Motif::Jar, 0x4C8A2E, 0xF2E6D0, 0x8AC05A}},
        {"polenta", {Motif::Block, 0xF2C230, 0xD8A020, 0xFFE080}},
        {"brioche", {Motif::Bun, 0xD88A2E, 0xF2C26A, 0x8A4A14}},
        {"quiche", {Motif::Tart, 0xC8843A, 0xF6D35A, 0x4CA64C}},
        {"mousse", {Motif::Mousse, 0x6B3A22, 0xF2E0C8, 0xB8D0E0}},
    };
    return table;
}

// ---- Distances (negative inside), in picture pixels with y down --------------------------------

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Circle(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }
float Ellipse(Vec2 p, Vec2 c, Vec2 r) {
    // An approximation that is exact for circles and on the short axis but too small along the
    // long one. With radii 100 and 50, a point 10 past the short end gives 0.2 * 50 = 10, while 10
    // past the long end gives 0.1 * 50 = 5. Outlines therefore come out thicker at the long ends.
    // Neither radius may be 0.
    const Vec2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
    return (Len(q) - 1) * std::min(r.x, r.y);
}
// Takes half sizes: the carton's body at {128, 168} with half {58, 66} spans x 70 to 186 and y 102
// to 234.
float Box(Vec2 p, Vec2 c, Vec2 half, float radius) { return PopupKit::RoundedBoxDistance(p - c, half, radius); }
// p turned by `degrees` about c (so a shape drawn at c appears turned the other way).
Vec2 Turn(Vec2 p, Vec2 c, float degrees) {
    // With y down, a positive angle moves the sampled point clockwise, so the shape looks turned
    // anticlockwise. At 90 degrees a point 34 above c is read as 34 to its right, which stands a
    // lying leaf upright.
    const float a = degrees * kPi / 180, s = std::sin(a), k = std::cos(a);
    const Vec2 d = p - c;
    return {c.x + d.x * k - d.y * s, c.y + d.x * s + d.y * k};
}
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    // h is how far along a to b the nearest point lies, clamped so that the ends come out round.
    // From {0, 0} to {10, 0} with r 2, the point {13, 4} gives h = 1.3, clamped to 1, then a
    // length of 5 and a distance of 3. a and b must differ, or this divides by zero.
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
}
float Triangle(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
    const Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    const Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    // q0, q1 and q2 run from the nearest point of each edge to p, so the shortest of them is the
    // distance to the outline. No two corners may coincide, since an edge of length 0 would divide
    // by zero.
    const Vec2 q0 = v0 - e0 * std::clamp(Dot(v0, e0) / Dot(e0, e0), 0.0f, 1.0f);
    const Vec2 q1 = v1 - e1 * std::clamp(Dot(v1, e1) / Dot(e1, e1), 0.0f, 1.0f);
    const Vec2 q2 = v2 - e2 * std::clamp(Dot(v2, e2) / Dot(e2, e2), 0.0f, 1.0f);
    // The sign of the turn lets callers give the corners in either order. Without it, one of the
    // two orders would swap inside and outside.
    const float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
    const float d = std::min({Dot(q0, q0), Dot(q1, q1), Dot(q2, q2)});
    // Positive only when p is on the inner side of all three edges. For corners {0, 0}, {10, 0},
    // {0, 10} and p {2, 2} the three values are 20, 60 and 20, so p is inside and the result is
    // -2.
    const float side = std::min({s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x), s * (v2.x * e2.y - v2.y * e2.x)});
    return -std::sqrt(d) * (side > 0 ? 1.0f : -1.0f);
}
float SmoothUnion(float a, float b, float k) {
    // A union whose joint is rounded over a width of k. Where the distances differ by k or more it
    // equals the smaller one; where they are equal it is k / 4 lower, so k = 22 fills the notch by
    // 5.5. k must not be 0.
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

// ---- Painting ------------------------------------------------------------------------------------

// The layers of one pixel, painted bottom up.
struct Canvas {
    // The point to paint has to be set before a shape is drawn, since Fill's callers measure from
    // it. The layers start from clear, so the finished drawing can be laid over the tile in one
    // go.
    Vec2 p;
    Color out = Color::Clear();
    // Later fills cover earlier ones. The motifs shape d by arithmetic: min joins shapes, max
    // keeps their common part, max with a negated distance cuts one out, d + n shrinks the shape
    // by n, and fabs(d) - n leaves a band reaching n to either side of the edge.
    void Fill(float d, Color c) { out = Over(Covered(c, Coverage(d)), out); }
    // A body with a darker outline.
    void Body(float d, Color c, float outline = 5) {
        // The whole shape goes down dark first, then the colour on the shape shrunk by the
        // outline, so the outline lies inside the edge and the body does not grow. Parts that
        // should share one outline must be joined with min and passed in a single call; separate
        // calls would draw lines between them.
        Fill(d, Darker(c, 0.72f));
        Fill(d + outline, c);
    }
    void Shine(Vec2 at, float r) { Fill(Circle(p, at, r), Color(1, 1, 1, 0.5f)); }
};

void Leaf(Canvas& k, Vec2 at, float degrees, Vec2 size, Color c) {
    // size holds the half lengths of the leaf, and `at` is its middle, not the end where it meets
    // a stem.
    k.Body(Ellipse(Turn(k.p, at, degrees), at, size), c, 3);
}
void Stem(Canvas& k, Vec2 from, Vec2 to, Color c, float r = 5) { k.Fill(Segment(k.p, from, to, r), c); }

// Pairs of leaves along a stem from the bottom to the top.
void Herb(Canvas& k, const Drawing& d, Vec2 leaf, int pairs, float angle) {
    const Color main = Color::FromHex(d.main), stem = Color::FromHex(d.accent);
    Stem(k, {128, 232}, {128, 58}, stem, 4);
    for (int i = 0; i < pairs; ++i) {
        // Spreads the rows over 150 pixels from y 70: three pairs stand at 70, 120 and 170, seven
        // pairs 21.4 apart.
        const float y = 70 + static_cast<float>(i) * (150.0f / static_cast<float>(pairs));
        // Sets the leaf's middle a little less than half its length away from the stem, so that
        // the inner end meets the stem: a half length of 34 gives 30.6.
        const float reach = leaf.x * 0.9f;
        Leaf(k, {128 - reach, y}, angle, leaf, main);
        Leaf(k, {128 + reach, y}, -angle, leaf, main);
    }
    // The top leaf is turned by 90 degrees to stand upright at the stem's end.
    Leaf(k, {128, 56}, 90, leaf, main);
}

// Paints one pixel of one motif, so a shape is a distance test at k.p and nothing carries over to
// the next pixel. The order of the calls within a case is the order of the layers, from back to
// front.
void Draw(Canvas& k, const Drawing& d) {
    const Vec2 p = k.p;
    const Color main = Color::FromHex(d.main), accent = Color::FromHex(d.accent), extra = Color::FromHex(d.extra);
    const Color leaf = Color::FromHex(0x4CA64C), brown = Color::FromHex(0x7A4A22), white = Color::FromHex(0xFAFAF4);
    // There is no default case: a motif added to the enum without a case here leaves the canvas
    // clear, and its picture shows the bare tile.
    switch (d.motif) {
        case Motif::Loaf: {
            // Joins a box for the base with an ellipse for the domed crust in one body, so no
            // outline crosses the loaf where they overlap.
            k.Body(std::min(Box(p, {128, 168}, {92, 38}, 18), Ellipse(p, {128, 140}, {90, 58})), main);
            for (int i = 0; i < 3; ++i) {
                // Three slanted cuts, starting at x 84, 128 and 172.
                const float x = 84 + 44 * static_cast<float>(i);
                k.Fill(Segment(p, {x, 116}, {x + 22, 146}, 5), accent);
            }
            k.Fill(Box(p, {128, 200}, {86, 6}, 3), extra.WithAlpha(0.5f));
            break;
        }
        case Motif::Bun:
            k.Body(std::min(Ellipse(p, {128, 176}, {84, 46}), Circle(p, {128, 112}, 44)), main);
            // The band of an ellipse's edge, 6 pixels thick at its top and bottom, makes the
            // crease between the bun and its top knot.
            k.Fill(std::fabs(Ellipse(p, {128, 158}, {64, 20})) - 3, extra.WithAlpha(0.5f));
            k.Shine({110, 96}, 12);
            k.Shine({92, 162}, 10);
            break;
        case Motif::FlatBread:
            k.Body(Ellipse(p, {128, 150}, {100, 58}), main);
            k.Fill(Ellipse(p, {128, 148}, {80, 40}), accent.WithAlpha(0.35f));
            for (Vec2 at : {Vec2{96, 136}, Vec2{150, 130}, Vec2{122, 168}, Vec2{168, 160}}) k.Fill(Circle(p, at, 6), accent);
            break;
        case Motif::ToastSlice: {
            const float slice = std::min({Box(p, {128, 160}, {74, 62}, 18), Circle(p, {92, 104}, 40), Circle(p, {164, 104}, 40)});
            k.Body(slice, main);
            // The same outline shrunk by 14 makes the crumb, leaving a crust that is 5 pixels of
            // dark edge and 9 of main.
            k.Fill(slice + 14, accent);
            k.Fill(Box(p, {128, 150}, {30, 22}, 10), extra.WithAlpha(0.7f));  // butter
            break;
        }
        case Motif::Carton: {
            const float body = Box(p, {128, 168}, {58, 66}, 6);
            const float roof = Triangle(p, {70, 104}, {186, 104}, {128, 62});
            k.Body(std::min(body, roof), main);
            // The label box is 2 pixels wider than the carton on each side; max with the body
            // trims it to the carton's sides.
            k.Fill(std::max(body, Box(p, {128, 174}, {60, 26}, 0)), accent);
            k.Fill(Circle(p, {128, 174}, 14), extra);  // a drop on the label
            k.Fill(Box(p, {128, 58}, {16, 8}, 3), accent);
            break;
        }
        case Motif::Bottle: {
            const float body = std::min({Box(p, {128, 178}, {42, 56}, 16), Circle(p, {128, 126}, 38), Box(p, {128, 82}, {15, 38}, 6)});
            k.Body(body, main);
            k.Fill(std::max(body, Box(p, {128, 180}, {44, 22}, 0)), accent);
            k.Fill(Box(p, {128, 48}, {18, 10}, 4), extra);
            k.Fill(Box(p, {106, 150}, {5, 30}, 4), Color(1, 1, 1, 0.35f));
            break;
        }
        case Motif::Jar: {
            const float glass = Box(p, {128, 166}, {66, 62}, 26);
            k.Body(glass, Color(0.85f, 0.9f, 0.95f, 1));
            // 120 - p.y is negative below y 120, since y grows downwards, so max keeps the part of
            // the inset glass under that level. The same trick with a level line cuts the turnip,
            // the cup, the bowl and others below.
            k.Fill(std::max(glass + 6, 120 - p.y), main);
            k.Fill(Ellipse(p, {128, 166}, {38, 24}), extra.WithAlpha(0.9f));  // the label
            k.Body(Box(p, {128, 94}, {60, 16}, 7), accent);
            k.Fill(Segment(p, {178, 104}, {178, 124}, 7), main);  // a drip over the rim
            break;
        }
        case Motif::Apple:
            // Two circles with middles 44 apart leave a shallow dip between their tops, where the
            // stem starts.
            k.Body(std::min(Circle(p, {106, 154}, 56), Circle(p, {150, 154}, 56)), main);
            Stem(k, {128, 108}, {136, 76}, extra);
            Leaf(k, {158, 82}, -30, {24, 10}, accent);
            k.Shine({96, 128}, 13);
            break;
        case Motif::Plum:
            k.Body(Ellipse(p, {128, 152}, {68, 74}), main);
            k.Fill(Segment(p, {128, 86}, {118, 190}, 2), Darker(main, 0.6f));
            Stem(k, {128, 84}, {134, 64}, extra, 4);
            Leaf(k, {152, 70}, -25, {20, 8}, accent);
            k.Shine({102, 126}, 12);
            break;
        case Motif::Melon: {
            const float body = Ellipse(p, {128, 146}, {96, 76});
            k.Body(body, main);
            // The sine crosses zero every 3.14 / 0.07 = 45 pixels or so, and staying under 0.18
            // keeps about 5 pixels around each crossing. That gives stripes near x 38, 83, 128,
            // 173 and 218, held 6 pixels inside the rind.
            if (body < 0 && std::fabs(std::sin((p.x - 128) * 0.07f)) < 0.18f) k.Fill(body + 6, extra.WithAlpha(0.8f));
            Stem(k, {128, 72}, {136, 56}, brown, 4);
            k.Shine({94, 116}, 12);
            break;
        }
        case Motif::Fig:
            // The blend of 22 turns the corner between the round fruit and its pointed neck into a
            // smooth slope; a plain min would leave a notch there.
            k.Body(SmoothUnion(Circle(p, {128, 164}, 62), Triangle(p, {100, 130}, {156, 130}, {128, 74}), 22), main);
            k.Fill(Circle(p, {128, 200}, 8), extra);
            Stem(k, {128, 76}, {132, 58}, brown, 4);
            k.Shine({104, 146}, 11);
            break;
        case Motif::Olive:
            Stem(k, {60, 96}, {200, 96}, brown, 3);
            Leaf(k, {86, 82}, 20, {28, 9}, accent);
            Leaf(k, {176, 82}, -20, {28, 9}, accent);
            k.Body(Ellipse(Turn(p, {110, 156}, 20), {110, 156}, {40, 54}), main);
            // Overlaps the first olive and is painted after it, so the darker shade keeps the two
            // apart.
            k.Body(Ellipse(Turn(p, {160, 150}, -15), {160, 150}, {34, 46}), Darker(main, 0.85f));
            k.Shine({98, 136}, 8);
            break;
        case Motif::Nut:
            k.Body(Ellipse(p, {128, 166}, {58, 60}), main);
            k.Body(Ellipse(p, {128, 114}, {68, 30}), accent);
            Stem(k, {128, 86}, {134, 66}, extra, 5);
            k.Shine({106, 160}, 10);
            break;
        case Motif::Truffle: {
            const Vec2 q = p - Vec2{128, 140};
            const float angle = std::atan2(q.y, q.x);
            // A circle whose radius swings between 73 and 83 in nine bumps. The factor must stay a
            // whole number: atan2 jumps from pi to -pi on the left side, and only a whole number
            // of waves meets there without a step.
            k.Body(Len(q) - 78 - 5 * std::sin(9 * angle), main);
            for (Vec2 at : {Vec2{100, 120}, Vec2{150, 130}, Vec2{120, 170}, Vec2{160, 170}, Vec2{96, 160}})
                k.Fill(Circle(p, at, 6), extra);
            break;
        }
        case Motif::Turnip: {
            // The leaves come before the root so that it covers their lower ends.
            Leaf(k, {108, 72}, 60, {36, 12}, extra);
            Leaf(k, {148, 72}, -60, {36, 12}, extra);
            const float root = SmoothUnion(Circle(p, {128, 150}, 64), Triangle(p, {116, 190}, {140, 190}, {128, 236}), 12);
            k.Body(root, main);
            // p.y - 140 is negative above y 140, so the second colour fills just the crown, 5
            // pixels inside the edge.
            k.Fill(std::max(root + 5, p.y - 140), accent);
            k.Shine({104, 128}, 10);
            break;
        }
        case Motif::Cabbage: {
            const float head = Circle(p, {128, 144}, 88);
            k.Body(head, main);
            k.Fill(Circle(p, {128, 150}, 50), accent);
            for (float a : {-50.0f, -20.0f, 20.0f, 50.0f}) {
                const Vec2 q = Turn(p, {128, 150}, a);
                // A vein is the strip within 2.5 pixels of the turned vertical line. 150 - q.y -
                // 84 becomes positive more than 84 pixels above the middle, and adding it ends the
                // vein there; without it the line would run on to the head's edge.
                if (head < 0) k.Fill(std::fabs(q.x - 128) - 2.5f + std::max(0.0f, 150 - q.y - 84), extra);
            }
            k.Fill(std::fabs(Circle(p, {128, 150}, 50)) - 2.5f, extra);
            break;
        }
        case Motif::Date:
            k.Body(Ellipse(Turn(p, {128, 142}, -25), {128, 142}, {44, 84}), main);
            k.Fill(Segment(p, {108, 100}, {144, 180}, 3), accent);
            k.Shine({112, 110}, 9);
            break;
        case Motif::Lemon:
            // The small circles sit exactly on the ellipse's ends, 128 - 84 = 44 and 128 + 84 =
            // 212, and make the lemon's tips. A change of the width has to move them too.
            k.Body(std::min({Ellipse(p, {128, 146}, {84, 62}), Circle(p, {44, 146}, 12), Circle(p, {212, 146}, 12)}), main);
            Leaf(k, {150, 84}, -30, {26, 10}, accent);
            k.Shine({100, 122}, 12);
            break;
        case Motif::Pear:
            k.Body(SmoothUnion(Circle(p, {128, 172}, 60), Circle(p, {128, 102}, 36), 26), main);
            Stem(k, {128, 68}, {136, 48}, extra, 4);
            Leaf(k, {154, 58}, -30, {22, 9}, accent);
            k.Shine({106, 150}, 12);
            break;
        case Motif::Banana: {
            // Drawn at three quarters of its size about the middle, so that its ends stay on the tile.
            constexpr float kScale = 0.74f;
            // Reading the shape at a point pushed outwards shrinks it: 74 pixels from the middle
            // is read at 100. The distances are then multiplied by kScale to be picture pixels
            // again; otherwise the 5-pixel outline would come out as 3.7.
            const Vec2 q = Vec2{128, 150} + (p - Vec2{128, 150}) * (1 / kScale);
            // A crescent: the inside of the first circle with the second one cut away.
            const float moon = std::max(Circle(q, {140, 96}, 112), -Circle(q, {166, 60}, 108)) * kScale;
            k.Body(moon, main);
            k.Fill(Circle(q, {40, 118}, 9) * kScale, accent);
            k.Fill(Circle(q, {214, 176}, 8) * kScale, accent);
            k.Fill(std::max(moon + 14, -Circle(q, {150, 80}, 118) * kScale), extra.WithAlpha(0.6f));
            break;
        }
        case Motif::Mango:
            k.Body(Ellipse(Turn(p, {128, 148}, 30), {128, 148}, {94, 66}), main);
            k.Fill(Ellipse(p, {160, 120}, {46, 34}), accent.WithAlpha(0.5f));
            Leaf(k, {170, 78}, -35, {30, 11}, extra);
            k.Shine({96, 150}, 11);
            break;
        case Motif::Kiwi: {
            k.Body(Circle(p, {128, 140}, 90), accent);
            k.Fill(Circle(p, {128, 140}, 76), main);
            k.Fill(Circle(p, {128, 140}, 24), Lighter(main, 0.6f));
            for (int i = 0; i < 14; ++i) {
                // Fourteen seeds on a circle of radius 40, about 25.7 degrees apart. Turning by -a
                // lines up each seed's long side with the ray from the middle.
                const float a = 2 * kPi * static_cast<float>(i) / 14;
                const Vec2 at{128 + 40 * std::cos(a), 140 + 40 * std::sin(a)};
                k.Fill(Ellipse(Turn(p, at, -a * 180 / kPi), at, {6, 3}), extra);
            }
            break;
        }
        case Motif::Pod: {
            // The pod, its peas and its stalk are measured at the same turned point, so they tilt
            // together. The peas sit at x 74, 110, 146 and 182 and, with radius 17, leave 2 pixels
            // between them.
            const Vec2 q = Turn(p, {128, 140}, 25);
            k.Body(Ellipse(q, {128, 140}, {100, 34}), main);
            for (int i = 0; i < 4; ++i) k.Fill(Circle(q, {74 + 36 * static_cast<float>(i), 140}, 17), accent);
            k.Fill(Segment(q, {28, 140}, {14, 124}, 4), extra);
            break;
        }
        case Motif::HerbFine: {
            const Color stem = accent;
            Stem(k, {128, 232}, {128, 70}, stem, 4);
            for (int i = 0; i < 6; ++i) {
                // Six rows from y 82 to 202. On each side a row sends out three threads that reach
                // 34, 44 and 54 pixels and end 26, 14 and 2 pixels above its start, which gives
                // the fan.
                const float y = 82 + 24 * static_cast<float>(i);
                for (float side : {-1.0f, 1.0f})
                    for (int j = 0; j < 3; ++j)
                        k.Fill(Segment(p, {128, y}, {128 + side * (34 + 10 * static_cast<float>(j)), y - 26 + 12 * static_cast<float>(j)}, 2.5f), main);
            }
            k.Fill(Circle(p, {128, 64}, 9), extra);  // its yellow flower head
            break;
        }
        case Motif::HerbBroad: Herb(k, d, {34, 15}, 3, 35); break;
        case Motif::HerbSmall:
            Herb(k, d, {13, 8}, 7, 30);
            k.Fill(Circle(p, {128, 50}, 8), extra);
            break;
        case Motif::Fish: {
            const float body = Ellipse(p, {118, 140}, {82, 42});
            // The tail begins at x 186, inside the body that ends at 200, so the join leaves no
            // gap and gets a single outline.
            k.Body(std::min(body, Triangle(p, {186, 140}, {232, 100}, {232, 180})), main);
            k.Fill(std::max(body + 5, 148 - p.y), extra);  // the belly
            // Thin upright marks about 26 pixels apart, kept to the back above y 140 and 8 pixels
            // inside the edge.
            if (body < 0 && std::fabs(std::sin(p.x * 0.12f)) < 0.2f && p.y < 140) k.Fill(body + 8, accent.WithAlpha(0.5f));
            // The band of a circle around {30, 140} crosses the body near x 84; max with the inset
            // body leaves just that arc of it.
            k.Fill(std::max(std::fabs(Circle(p, {30, 140}, 54)) - 2.5f, body + 6), accent);  // the gill
            k.Fill(Circle(p, {64, 130}, 8), Color::FromHex(0x1E1E1E));
            k.Fill(Circle(p, {66, 128}, 3), white);
            break;
        }
        case Motif::Drumstick: {
            const Vec2 q = Turn(p, {128, 128}, -35);
            // The bone and its two knobs are painted first, so that the meat hides the upper end.
            k.Body(std::min({Segment(p, {128, 150}, {80, 200}, 12), Circle(p, {70, 196}, 14), Circle(p, {86, 214}, 14)}),
                   accent, 4);
            k.Body(Ellipse(q, {140, 112}, {66, 82}), main);
            k.Fill(Ellipse(q, {122, 90}, {20, 30}), extra.WithAlpha(0.7f));
            break;
        }
        case Motif::Bird:
            k.Body(std::min({Ellipse(p, {146, 170}, {80, 46}), Segment(p, {88, 164}, {84, 96}, 17), Circle(p, {86, 84}, 28)}), main);
            // Recolours the head with a circle of 24 inside the 28 of the outline, so the dark
            // edge stays round it.
            k.Fill(Circle(p, {86, 84}, 24), accent);  // the head
            k.Body(Triangle(p, {58, 80}, {58, 98}, {26, 92}), extra, 3);
            k.Fill(Circle(p, {80, 78}, 5), Color::FromHex(0x1E1E1E));
            k.Body(Ellipse(Turn(p, {156, 160}, -15), {156, 160}, {48, 24}), Darker(main, 0.85f), 3);
            break;
        case Motif::CakeSlice: {
            const float slice = Triangle(p, {40, 200}, {216, 200}, {216, 92});
            k.Fill(Ellipse(p, {128, 206}, {100, 14}), Color::FromHex(0xE6E6EE));  // the plate
            k.Body(slice, main);
            // Each filling layer is a band 12 pixels high around y, cut to the slice so that it
            // follows the slanted side.
            for (float y : {136.0f, 172.0f}) k.Fill(std::max(slice + 2, std::fabs(p.y - y) - 6), accent);
            k.Body(Circle(p, {186, 84}, 14), extra, 3);
            break;
        }
        case Motif::Tart: {
            const float crust = Triangle(p, {36, 196}, {220, 196}, {220, 96});
            k.Body(crust, main);
            k.Fill(std::max(crust + 10, p.y - 188), accent);
            for (Vec2 at : {Vec2{176, 150}, Vec2{200, 176}, Vec2{150, 178}}) k.Fill(Circle(p, at, 6), extra);
            break;
        }
        case Motif::Cup: {
            k.Fill(Ellipse(p, {128, 212}, {96, 16}), Darker(main, 0.85f));
            // The handle is a full ring; the cup, painted next, hides the half that lies inside
            // it.
            k.Fill(std::fabs(Circle(p, {184, 150}, 26)) - 8, main);
            // The cut at y 110 gives the cup a flat mouth; the box's rounded upper corners would
            // show otherwise.
            const float cup = std::max(Box(p, {120, 160}, {62, 56}, 28), 110 - p.y);
            k.Body(cup, main);
            k.Fill(Ellipse(p, {120, 112}, {56, 10}), accent);
            for (float x : {96.0f, 128.0f}) {
                const float wave = x + 6 * std::sin(p.y * 0.12f);
                // Steam 6 pixels wide whose middle sways by 6 with the height. The inner max
                // limits it to y 46 to 92, above the mouth.
                k.Fill(std::max(std::fabs(p.x - wave) - 3, std::max(p.y - 92, 46 - p.y)), extra.WithAlpha(0.8f));
            }
            break;
        }
        case Motif::Waffle: {
            const Vec2 q = Turn(p, {128, 140}, 10);
            const float waffle = Box(q, {128, 140}, {86, 86}, 22);
            k.Body(waffle, main);
            // The lines repeat every 34 pixels from the waffle's left and top edges, at 42 and 54.
            // fmod keeps the sign of its input, so ten periods, 340, are added to keep it
            // positive. For q.x = 45 this is 343, remainder 3, a groove; for q.x = 60 it is 18,
            // which is not.
            const bool groove = std::fmod(q.x - 42 + 340, 34.0f) < 7 || std::fmod(q.y - 54 + 340, 34.0f) < 7;
            if (groove) k.Fill(waffle + 10, accent);
            k.Fill(Ellipse(p, {150, 112}, {26, 12}), extra);  // a dab of cream
            break;
        }
        case Motif::PizzaSlice: {
            const float slice = Triangle(p, {128, 228}, {44, 72}, {212, 72});
            k.Body(slice, main);
            k.Body(Segment(p, {46, 72}, {210, 72}, 14), accent);
            for (Vec2 at : {Vec2{104, 110}, Vec2{152, 112}, Vec2{128, 160}}) k.Body(Circle(p, at, 15), extra, 3);
            break;
        }
        case Motif::Bowl: {
            // The lower part of a circle, cut at y 132, makes the bowl; the flat ellipse joined to
            // it below gives the rim.
            const float bowl = std::max(Circle(p, {128, 126}, 96), 132 - p.y);
            k.Fill(Box(p, {128, 222}, {36, 8}, 4), Darker(main, 0.8f));
            k.Body(std::min(bowl, Ellipse(p, {128, 132}, {96, 18})), main);
            k.Fill(Ellipse(p, {128, 130}, {86, 14}), accent);
            // Keeps the upper half of a taller ellipse, so the food rises as a mound above the
            // flat surface painted before it.
            k.Fill(std::max(Ellipse(p, {128, 128}, {70, 38}), p.y - 128), accent);
            for (Vec2 at : {Vec2{100, 116}, Vec2{136, 104}, Vec2{160, 122}, Vec2{118, 126}}) k.Fill(Ellipse(p, at, {7, 5}), extra);
            k.Fill(Ellipse(p, {96, 170}, {10, 18}), Color(1, 1, 1, 0.3f));
            break;
        }
        case Motif::Pan:
            k.Fill(Segment(p, {16, 150}, {44, 150}, 10), main);
            k.Fill(Segment(p, {212, 150}, {240, 150}, 10), main);
            k.Body(Ellipse(p, {128, 150}, {96, 64}), main);
            k.Fill(Ellipse(p, {128, 146}, {84, 54}), accent);
            for (Vec2 at : {Vec2{100, 130}, Vec2{150, 124}, Vec2{124, 162}, Vec2{168, 158}, Vec2{90, 166}}) k.Body(Circle(p, at, 9), extra, 2);
            for (Vec2 at : {Vec2{128, 120}, Vec2{146, 172}, Vec2{104, 148}}) k.Fill(Circle(p, at, 6), leaf);
            break;
        case Motif::Ear: {
            Stem(k, {128, 234}, {128, 60}, accent, 4);
            for (int i = 0; i < 6; ++i) {
                const float y = 70 + 22 * static_cast<float>(i);
                Leaf(k, {114, y}, 35, {18, 9}, main);
                Leaf(k, {142, y}, -35, {18, 9}, main);
                // The awns are switched by the table: wheat and rye repeat main as their extra
                // colour and get none. Giving them another extra colour would add awns.
                if (d.extra != d.main) k.Fill(Segment(p, {110, y - 10}, {84, y - 52}, 1.5f), extra);  // barley's awns
            }
            Leaf(k, {128, 54}, 90, {16, 8}, main);
            break;
        }
        case Motif::Panicle:
            Stem(k, {128, 234}, {128, 54}, accent, 3);
            for (int i = 0; i < 5; ++i) {
                const float y = 70 + 28 * static_cast<float>(i);
                for (float side : {-1.0f, 1.0f}) {
                    // Lower branches reach further, from 40 pixels in the top row to 72 in the
                    // bottom one, which makes the cone shape.
                    const Vec2 tip{128 + side * (40 + 8 * static_cast<float>(i)), y + 26};
                    k.Fill(Segment(p, {128, y}, tip, 2), accent);
                    k.Body(Ellipse(p, tip, {9, 13}), main, 2);
                }
            }
            break;
        case Motif::Seeds:
            for (int i = 0; i < 22; ++i) {
                // Steps of 2.4 radians, close to the golden angle, with a radius growing as a
                // square root scatter the seeds evenly without random numbers, so the picture is
                // the same each time. The radius runs from 12 to about 56 before the spread is
                // stretched sideways and flattened.
                const float a = static_cast<float>(i) * 2.4f, r = 12 * std::sqrt(static_cast<float>(i) + 1);
                const Vec2 at{128 + r * std::cos(a) * 1.3f, 150 + r * std::sin(a) * 0.8f};
                k.Body(Ellipse(Turn(p, at, a * 40), at, {12, 7}), main, 2);
            }
            k.Fill(Circle(p, {128, 150}, 3), extra);
            break;
        case Motif::StarAnise: {
            const Vec2 q = p - Vec2{128, 140};
            const float angle = std::atan2(q.y, q.x);
            // |cos(4a)| peaks eight times in a turn, at multiples of 45 degrees, so the radius
            // swings between 30 and 90 and forms eight arms. A power below 1 makes them broader.
            // The seeds below are placed at the same angles.
            const float arm = std::pow(std::fabs(std::cos(4 * angle)), 0.6f);
            k.Body(Len(q) - (30 + 60 * arm), main);
            for (int i = 0; i < 8; ++i) {
                const float a = kPi / 4 * static_cast<float>(i);
                k.Fill(Ellipse(Turn(p, {128 + 48 * std::cos(a), 140 + 48 * std::sin(a)}, -a * 180 / kPi),
                               {128 + 48 * std::cos(a), 140 + 48 * std::sin(a)}, {10, 6}), accent);
            }
            k.Fill(Circle(p, {128, 140}, 12), extra);
            break;
        }
        case Motif::Roe: {
            k.Body(Ellipse(p, {128, 170}, {96, 40}), accent);
            k.Fill(Ellipse(p, {128, 156}, {84, 30}), main);
            for (int i = 0; i < 30; ++i) {
                // The same spiral as for the seeds, flatter here so that the eggs pile up within
                // the dish. Later eggs overlap earlier ones, and each brings its own glint.
                const float a = static_cast<float>(i) * 2.4f, r = 11 * std::sqrt(static_cast<float>(i) + 1);
                const Vec2 at{128 + r * std::cos(a) * 1.2f, 140 + r * std::sin(a) * 0.55f};
                k.Fill(Circle(p, at, 8), extra);
                k.Fill(Circle(p, at - Vec2{3, 3}, 2.5f), Color(1, 1, 1, 0.7f));
            }
            break;
        }
        case Motif::Shaker: {
            const float body = Box(p, {128, 166}, {48, 66}, 20);
            k.Body(body, main);
            k.Body(Box(p, {128, 92}, {50, 20}, 12), accent);
            for (Vec2 at : {Vec2{110, 88}, Vec2{128, 84}, Vec2{146, 88}}) k.Fill(Circle(p, at, 4), extra);
            for (Vec2 at : {Vec2{190, 206}, Vec2{202, 196}, Vec2{60, 210}, Vec2{70, 200}}) k.Fill(Box(p, at, {3, 3}, 1), main);
            break;
        }
        case Motif::Sushi:
            k.Body(Circle(p, {128, 144}, 82), main);
            k.Fill(Circle(p, {128, 144}, 66), accent);
            k.Fill(Circle(p, {128, 144}, 28), extra);
            k.Fill(Circle(p, {144, 132}, 10), leaf);
            break;
        case Motif::Skewer: {
            k.Fill(Segment(p, {70, 199}, {186, 67}, 4), Color::FromHex(0xC8A060));
            const Color chunks[] = {main, accent, main, extra, main};
            for (int i = 0; i < 5; ++i) {
                // Places the chunks along the line from {46, 226} to {210, 40}, at t from 0.2 to
                // 0.8. Their middles are about 37 pixels apart and the chunks up to 48 long, so
                // each one overlaps the chunk before it.
                const float t = 0.2f + 0.15f * static_cast<float>(i);
                const Vec2 at{46 + (210 - 46) * t, 226 + (40 - 226) * t};
                k.Body(Box(Turn(p, at, 41), at, {24, 20}, 8), chunks[i], 3);
            }
            break;
        }
        case Motif::Block: {
            // A cube: its front, its lit top and its shaded side.
            const float front = Box(p, {116, 168}, {66, 50}, 6);
            // Two triangles make up each slanted face. Their corners repeat those of the front, x
            // 50 and 182, y 118 and 218, so moving the front means moving these as well.
            k.Body(std::min(Triangle(p, {50, 118}, {182, 118}, {210, 86}), Triangle(p, {50, 118}, {210, 86}, {78, 86})), Lighter(main, 0.3f), 3);
            k.Body(std::min(Triangle(p, {182, 118}, {210, 86}, {210, 188}), Triangle(p, {182, 118}, {210, 188}, {182, 218})), accent, 3);
            k.Body(front, main, 4);
            for (Vec2 at : {Vec2{92, 150}, Vec2{140, 176}, Vec2{100, 196}, Vec2{150, 142}}) k.Fill(Ellipse(p, at, {7, 5}), extra.WithAlpha(0.7f));
            break;
        }
        case Motif::Lasagna: {
            const float block = Box(p, {128, 160}, {90, 56}, 8);
            k.Body(block, main);
            // Sauce bands 12 pixels high that wave up and down by 3, cut 4 pixels inside the
            // block.
            for (float y : {126.0f, 156.0f, 186.0f}) k.Fill(std::max(block + 4, std::fabs(p.y - y + 3 * std::sin(p.x * 0.15f)) - 6), accent);
            Leaf(k, {150, 104}, 20, {18, 9}, extra);
            Leaf(k, {124, 100}, -30, {16, 8}, extra);
            break;
        }
        case Motif::Salami: {
            // The second slice is painted first and darker, so it lies behind the front one.
            k.Body(Circle(p, {160, 120}, 60), Darker(main, 0.85f));
            k.Body(Circle(p, {116, 156}, 82), main);
            for (Vec2 at : {Vec2{92, 130}, Vec2{134, 120}, Vec2{150, 170}, Vec2{104, 186}, Vec2{80, 164}, Vec2{124, 156}})
                k.Fill(Ellipse(p, at, {8, 6}), accent);
            k.Fill(std::fabs(Circle(p, {116, 156}, 76)) - 2, extra);
            break;
        }
        case Motif::Taco: {
            // The filling goes down before the shell, which starts at y 120 and hides the lower
            // halves of these circles.
            for (int i = 0; i < 5; ++i) k.Body(Circle(p, {64 + 32 * static_cast<float>(i), 118}, 20), accent, 3);
            for (Vec2 at : {Vec2{90, 106}, Vec2{152, 104}}) k.Fill(Circle(p, at, 10), extra);
            k.Body(std::max(Circle(p, {128, 120}, 92), 120 - p.y), main);
            for (Vec2 at : {Vec2{92, 160}, Vec2{140, 180}, Vec2{170, 150}}) k.Fill(Circle(p, at, 4), Darker(main, 0.75f));
            break;
        }
        case Motif::Ravioli: {
            // Adding to a distance pulls the edge inwards, here by 0 to 4 pixels in a rhythm of
            // about 9 along each side, which gives the crimped border.
            const float edge = Box(p, {128, 144}, {80, 80}, 8) + 4 * std::fabs(std::sin((p.x + p.y) * 0.35f));
            k.Body(edge, accent);
            k.Fill(Box(p, {128, 144}, {56, 56}, 22), main);
            k.Shine({108, 124}, 10);
            Leaf(k, {168, 92}, -30, {20, 9}, extra);
            break;
        }
        case Motif::Pasta:
            for (int i = 0; i < 3; ++i) {
                // The middle tube stands higher, at y 120 against 156 for the other two.
                const Vec2 c{84 + 44 * static_cast<float>(i), 140 + (i == 1 ? -20.0f : 16.0f)};
                const Vec2 q = Turn(p, c, 35);
                const float tube = Box(q, c, {20, 56}, 6);
                k.Body(tube, main, 3);
                // Ridges 3 pixels wide in every 10. The added 100 keeps fmod's input positive
                // across the tube, which reaches 20 to either side of c.
                if (tube < 0 && std::fmod(q.x - c.x + 100, 10.0f) < 3) k.Fill(tube + 4, accent);
                k.Fill(Ellipse(q, c - Vec2{0, 52}, {16, 6}), extra);
            }
            break;
        case Motif::Blob: {
            const float blob = SmoothUnion(SmoothUnion(Circle(p, {110, 168}, 50), Circle(p, {156, 160}, 44), 24), Circle(p, {134, 118}, 36), 24);
            // The three lumps are blended softly, but the tip is joined with a plain min so that
            // it stays pointed.
            k.Body(std::min(blob, Triangle(p, {120, 96}, {150, 96}, {154, 60})), main);
            k.Fill(Ellipse(p, {110, 150}, {14, 8}), extra);
            k.Fill(Ellipse(p, {150, 184}, {20, 6}), accent);
            break;
        }
        case Motif::Cream: {
            k.Fill(Ellipse(p, {128, 210}, {96, 18}), Color::FromHex(0x9AC0E0));
            const float dollop = std::min({Ellipse(p, {128, 188}, {82, 26}), Ellipse(p, {128, 156}, {64, 24}),
                                           Ellipse(p, {128, 126}, {44, 20}), Triangle(p, {106, 116}, {150, 116}, {140, 70})});
            k.Body(dollop, main);
            // Thin creases at the heights where one swirl of the dollop passes into the next.
            for (float y : {172.0f, 142.0f}) k.Fill(std::max(dollop + 4, std::fabs(p.y - y) - 2), accent);
            break;
        }
        case Motif::Mousse: {
            const float glass = std::max(Triangle(p, {48, 70}, {208, 70}, {128, 230}), p.y - 200);
            k.Fill(Segment(p, {128, 196}, {128, 228}, 6), extra);
            k.Body(glass, extra.WithAlpha(0.6f), 3);
            // Fills the glass from y 112 down, 6 pixels inside its wall; the next line lays a
            // lighter layer from y 128 to 144 over it.
            k.Fill(std::max(glass + 6, 112 - p.y), main);
            k.Fill(std::max(glass + 6, std::fabs(p.y - 136) - 8), accent);
            k.Body(Ellipse(p, {128, 82}, {54, 16}), accent, 3);
            k.Fill(Circle(p, {128, 66}, 10), Color::FromHex(0xD93A32));
            break;
        }
        case Motif::Pudding: {
            k.Fill(Ellipse(p, {128, 204}, {100, 20}), Color::FromHex(0xE6E6EE));
            // A flan, narrower at the top, under its caramel running down the sides.
            const float flan = std::max(Box(p, {128, 158}, {74, 46}, 16), std::fabs(p.x - 128) - 74 + (204 - p.y) * 0.35f);
            // The slanted term allows a half width of 74 at y 204 and 74 - 92 * 0.35 = 41.8 at y
            // 112, the box's top.
            k.Body(flan, main);
            // A cap down to y 126 plus three circles that hang below it as drips of different
            // lengths.
            const float caramel = std::min({std::max(flan + 4, p.y - 126), Circle(p, {98, 136}, 8), Circle(p, {150, 140}, 9),
                                            Circle(p, {124, 132}, 7)});
            k.Fill(std::max(caramel, flan + 4), accent);
            k.Shine({104, 170}, 8);
            break;
        }
    }
}

// The tile behind every picture, tinted by the drawing's colour.
Color Tile(Vec2 p, Color tint, const Color& ring) {
    const Vec2 c{kSize / 2.0f, kSize / 2.0f};
    // The disc has radius 124 and the ring lies inside it, from 113.5 to 118.5, so a rim of plain
    // tint remains outside the ring.
    Color out = Covered(tint, Coverage(Circle(p, c, 124)));
    return Over(Covered(ring, Coverage(std::fabs(Circle(p, c, 116)) - 2.5f)), out);
}

}  // namespace

const std::vector<std::string_view>& Keys() {
    // Sorted once, because a hash map gives its keys in no fixed order, while NumberOf searches by
    // halves and the shelf's numbers are places in this list. Adding a key shifts the numbers
    // after it, so they should not be stored beyond a run.
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> out;
        for (const auto& [key, drawing] : Drawings()) out.push_back(key);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return keys;
}

namespace {

// The shelf keeps the pictures by the id's place in Keys(); the plain tile comes after the last.
int NumberOf(std::string_view id) {
    const auto& keys = Keys();
    // lower_bound gives the first key not below the id, which may be a different one, hence the
    // comparison: "apple" is found at 1, while "bun" lands on "cabbage" and gets the number after
    // the last key.
    const auto it = std::lower_bound(keys.begin(), keys.end(), id);
    return static_cast<int>(it != keys.end() && *it == id ? it - keys.begin() : static_cast<std::ptrdiff_t>(keys.size()));
}

PictureShelf& Shelf() {
    // Made on first use and never deleted, so the pictures are not torn down when the program's
    // static objects are.
    static PictureShelf* shelf = new PictureShelf([](int number) {
        const auto& keys = Keys();
        // The reverse of NumberOf. A number outside the list becomes a view that matches no key,
        // and Paint answers that with the plain tile.
        return Paint(number >= 0 && number < static_cast<int>(keys.size()) ? keys[static_cast<std::size_t>(number)] : std::string_view{});
    });
    return *shelf;
}

}  // namespace

bool HasDrawing(std::string_view id) { return Drawings().count(id) > 0; }

std::string SpriteName(std::string_view id) {
    // Ids without a drawing all get the same name, just as they share one picture on the shelf.
    return "Component:" + std::string(HasDrawing(id) ? id : std::string_view{});
}

// The way to get a shared picture; calling Paint directly builds a new sprite each time.
loom::SpritePtr Picture(std::string_view id) { return Shelf().Get(NumberOf(id)); }

void PaintAhead(const std::vector<std::string>& ids) {
    std::vector<int> numbers;
    // Unknown ids are not skipped: they ask for the plain tile, and repeated ids are passed on as
    // they come.
    for (const std::string& id : ids) numbers.push_back(NumberOf(id));
    Shelf().PaintAhead(numbers);
}

loom::SpritePtr Paint(std::string_view id) {
    const auto& table = Drawings();
    const auto found = table.find(id);
    // No drawing for this id: the tile alone, in a fixed grey.
    if (found == table.end()) {
        const Color plain = Color::FromHex(kPlainTile), ring = Darker(plain, 0.9f);
        return loom::Sprite::Create(SpriteName(id), PopupKit::Paint(kSize, kSize, [&](float x, float y) {
            return Tile({x, y}, plain, ring);
        }));
    }
    const Drawing drawing = found->second;
    // A pale version of the drawing's own main colour, so the motif stands out from the tile while
    // matching it.
    const Color tint = Lighter(Color::FromHex(drawing.main), 0.78f);
    const Color ring = Darker(tint, 0.88f);
    return loom::Sprite::Create(SpriteName(id), PopupKit::Paint(kSize, kSize, [&](float x, float y) {
        // One pixel beyond the tile's radius of 124, which leaves room for its soft edge. Corner
        // pixels skip the whole drawing, and a motif reaching past the disc is cut off here.
        if (Circle({x, y}, {kSize / 2.0f, kSize / 2.0f}, 125) > 0) return Color::Clear();  // off the tile
        Canvas k;
        k.p = {x, y};
        Draw(k, drawing);
        return Over(k.out, Tile(k.p, tint, ring));
    }));
}

}  // namespace ComponentPictures
