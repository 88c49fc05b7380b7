/*
 * Paints plates, dishes and component tiles from signed distances: a shade function takes a
 * pixel's position, turns its distance to a shape into coverage, and lays colours over one another
 * from back to front. The public getters fold an unknown number into kNoPicture and then ask a
 * PictureShelf built on the matching paint function. PaintAhead gives the shelves numbers folded
 * in the same way. Y grows downwards here, so adding to c moves a shape lower.
 */
#include "screens/kitchen/KitchenPictures.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/kitchen/KitchenManager.h"
#include "game/views/kit/ComponentPictures.h"
#include "game/views/kit/PictureShelf.h"
#include "game/views/kit/PopupKit.h"

namespace KitchenPictures {
namespace {

using loom::Color;
using loom::Vec2;
using PopupKit::CircleDistance;
using PopupKit::Coverage;
using PopupKit::Covered;
using PopupKit::Darker;
using PopupKit::Hsv;
using PopupKit::Lighter;
using PopupKit::Over;

bool Known(int picture, int count) { return picture >= 0 && picture < count; }


// An ellipse's signed distance, close enough for edges of a few pixels.
float EllipseDistance(Vec2 p, Vec2 centre, Vec2 radii) {
    // Scaling by the radii turns the ellipse into a unit circle, and the smaller radius turns the
    // result back into pixels. It is negative inside and 0 on the edge, exact on the short axis
    // but too small on the long one: with radii 150 and 44, a point 150 beyond the long end gives
    // (2 - 1) * 44 = 44. Both radii must be above 0.
    const float dx = (p.x - centre.x) / radii.x, dy = (p.y - centre.y) / radii.y;
    return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(radii.x, radii.y);
}

// The plate: a wide ellipse with a rim, seen from slightly above.
Color Plate(Vec2 p, Color rim, Color face, Color out) {
    constexpr float c = kDishSize / 2.0f;
    // The darker ellipse lies 8 pixels lower and is painted first, so it shows below the rim as
    // the plate's thickness.
    out = Over(Covered(Darker(rim, 0.78f), Coverage(EllipseDistance(p, {c, c + 92}, {150, 44}))), out);
    out = Over(Covered(rim, Coverage(EllipseDistance(p, {c, c + 84}, {150, 44}))), out);
    out = Over(Covered(face, Coverage(EllipseDistance(p, {c, c + 84}, {112, 30}))), out);
    return out;
}

loom::SpritePtr PaintFrame(int picture) {
    const bool known = Known(picture, KitchenManager::kKitchenFramePicturesCount);
    // A frame is the plate and a dashed outline of the dome the dish will fill, in white: the page
    // tints it with the look's foreground colour.
    const Color rim(1, 1, 1, 0.5f), face(1, 1, 1, 0.14f), dashes(1, 1, 1, 0.75f);
    // Raises the dome by 0, 6 or 12 pixels for remainders 0, 1 and 2. Known has ruled out negative
    // numbers, so the remainder can't be negative.
    const float lift = known ? static_cast<float>(picture % 3) * 6.0f : 0;
    auto shade = [&](float x, float y) {
        const Vec2 p{x, y};
        Color out = Plate(p, rim, face, Color::Clear());
        constexpr float c = kDishSize / 2.0f;
        // The absolute value turns the filled ellipse into its outline, and taking off 3.5 makes
        // that a line about 7 pixels thick at the dome's top.
        const float dome = std::fabs(EllipseDistance(p, {c, c + 20 - lift}, {118, 104})) - 3.5f;
        const float angle = std::atan2(p.y - (c + 20), p.x - c);
        // atan2 gives about -3.14 to 3.14, so adding 3.2 keeps the value positive for fmod. A dash
        // fills 0.2 of each 0.32. Straight up, -1.57 becomes 1.63, whose remainder of 0.03 falls
        // in a dash.
        const bool dash = std::fmod(angle + 3.2f, 0.32f) < 0.2f;
        if (p.y < c + 78 && dash) out = Over(Covered(dashes, Coverage(dome)), out);
        return out;
    };
    return loom::Sprite::Create("KitchenFrame" + std::to_string(picture), PopupKit::Paint(kDishSize, kDishSize, shade));
}

}  // namespace

loom::SpritePtr PaintDishPicture(int picture) {
    const bool known = Known(picture, KitchenManager::kKitchenPicturesCount);
    const unsigned seed = known ? static_cast<unsigned>(picture) : 0u;
    // Keeping the fraction spreads neighbouring numbers around the colour wheel: picture 0 gets
    // 0.03, picture 1 gets 0.203, and picture 6 gets 1.068 - 1 = 0.068.
    const float hue = known ? std::fmod(static_cast<float>(seed) * 0.173f + 0.03f, 1.0f) : 0.08f;
    const float saturation = known ? 0.7f : 0.05f;
    const Color plateRim(0.93f, 0.93f, 0.95f, 1), plateFace(0.99f, 0.99f, 1.0f, 1);
    const Color food = Hsv(hue, saturation, 0.9f);
    const Color second = Hsv(hue + 0.09f, saturation * 0.9f, 0.82f);
    const Color garnish = Hsv(0.30f + 0.04f * static_cast<float>(seed % 4), known ? 0.65f : 0.05f, 0.66f);
    const int motif = static_cast<int>(seed % 3);
    auto shade = [&](float x, float y) {
        const Vec2 p{x, y};
        constexpr float c = kDishSize / 2.0f;
        Color out = Plate(p, plateRim, plateFace, Color::Clear());
        float body = 0, top = 0;
        switch (motif) {
            case 0:  // a round loaf or cake: a dome with a lighter top
                body = EllipseDistance(p, {c, c + 36}, {108, 78});
                // The larger of two distances keeps what lies inside both shapes, which cuts the
                // dome flat at c + 88.
                body = std::max(body, p.y - (c + 88));
                top = EllipseDistance(p, {c, c + 2}, {84, 34});
                break;
            case 1:  // a bowl heaped with pieces
                // The same cut from the other side: what is above c + 20 goes, leaving the bowl.
                // The smallest of the three circle distances below joins the circles into one
                // heap.
                body = std::max(EllipseDistance(p, {c, c + 50}, {116, 66}), (c + 20) - p.y);
                top = std::min({CircleDistance(p, {c - 46, c + 6}, 30), CircleDistance(p, {c + 8, c - 8}, 34),
                                CircleDistance(p, {c + 54, c + 10}, 28)});
                break;
            default:  // a stack of three layers
                body = PopupKit::RoundedBoxDistance(p - Vec2{c, c + 40}, {104, 46}, 22);
                top = PopupKit::RoundedBoxDistance(p - Vec2{c, c - 14}, {84, 22}, 18);
                break;
        }
        out = Over(Covered(Darker(food, 0.74f), Coverage(body)), out);
        // Adding 7 to the distance shrinks the shape by up to 7 pixels, so the darker layer
        // beneath stays visible as an outline.
        out = Over(Covered(food, Coverage(body + 7)), out);
        out = Over(Covered(Darker(second, 0.8f), Coverage(top)), out);
        out = Over(Covered(second, Coverage(top + 5)), out);
        // A shine, and a sprig of garnish on top.
        out = Over(Covered(Color(1, 1, 1, 0.5f), Coverage(EllipseDistance(p, {c - 50, c + 16}, {16, 9}))), out);
        const Vec2 l = p - Vec2{c + 14, c - 46};
        // Turns the axes along (0.8, 0.6), which has length 1 since 0.64 + 0.36 = 1, so sizes are
        // kept. The sprig is then an ellipse with radii 28 and 11, measured as in EllipseDistance.
        const float lx = l.x * 0.8f + l.y * 0.6f, ly = -l.x * 0.6f + l.y * 0.8f;
        out = Over(Covered(garnish, Coverage(std::sqrt((lx / 28) * (lx / 28) + (ly / 11) * (ly / 11)) * 11 - 11)), out);
        out = Over(Covered(Lighter(garnish, 0.3f), Coverage(CircleDistance(p, {c - 10, c - 40}, 9))), out);
        return out;
    };
    return loom::Sprite::Create("KitchenDish" + std::to_string(picture), PopupKit::Paint(kDishSize, kDishSize, shade));
}

namespace {

loom::SpritePtr PaintComponentFrame(int number) {
    // A hollow tile in white (tinted by the look): a ring and, inside, a faint disc.
    auto shade = [](float x, float y) {
        constexpr float c = kComponentSize / 2.0f;
        const Vec2 p{x, y};
        Color out = Covered(Color(1, 1, 1, 0.22f), Coverage(CircleDistance(p, {c, c}, 62)));
        // The ring covers radii 68 to 76, leaving 6 pixels to the disc of 62 and 4 to the tile's
        // edge at 80.
        return Over(Covered(Color(1, 1, 1, 0.9f), Coverage(std::fabs(CircleDistance(p, {c, c}, 72)) - 4)), out);
    };
    return loom::Sprite::Create("ComponentFrame" + std::to_string(number), PopupKit::Paint(kComponentSize, kComponentSize, shade));
}

PictureShelf& Frames() {
    // The language makes this first-call creation safe between threads. The shelf is never
    // deleted, so a thread still painting at exit doesn't meet a destroyed one.
    static PictureShelf* shelf = new PictureShelf(PaintFrame);
    return *shelf;
}
PictureShelf& Dishes() {
    static PictureShelf* shelf = new PictureShelf(PaintDishPicture);
    return *shelf;
}
PictureShelf& ComponentFrames() {
    static PictureShelf* shelf = new PictureShelf(PaintComponentFrame);
    return *shelf;
}

// All unknown numbers become one key, so they share a single neutral picture on the shelf.
int FrameNumber(int picture) { return Known(picture, KitchenManager::kKitchenFramePicturesCount) ? picture : KitchenManager::kNoPicture; }
int DishNumber(int picture) { return Known(picture, KitchenManager::kKitchenPicturesCount) ? picture : KitchenManager::kNoPicture; }
int ComponentFrameNumber(int picture) {
    return Known(picture, KitchenManager::kComponentFramePicturesCount) ? picture : KitchenManager::kNoPicture;
}

}  // namespace

loom::SpritePtr FramePicture(int picture) { return Frames().Get(FrameNumber(picture)); }

loom::SpritePtr DishPicture(int picture) { return Dishes().Get(DishNumber(picture)); }

loom::SpritePtr ComponentFramePicture(int picture) { return ComponentFrames().Get(ComponentFrameNumber(picture)); }

void PaintAhead(const KitchenManager::KitchenObject& kitchen) {
    Frames().PaintAhead({FrameNumber(kitchen.frameSprite)});
    Dishes().PaintAhead({DishNumber(kitchen.openedSprite)});
    std::vector<int> frames;
    std::vector<std::string> full;
    for (const KitchenManager::DishComponent& component : kitchen.components) {
        frames.push_back(ComponentFrameNumber(component.emptyPic));
        // Full pictures go by component id, so a component with none is left out here, while its
        // frame was still requested above.
        if (component.fullPic != KitchenManager::kNoPicture) full.push_back(component.id);
    }
    ComponentFrames().PaintAhead(frames);
    ComponentPictures::PaintAhead(full);
}

}  // namespace KitchenPictures
