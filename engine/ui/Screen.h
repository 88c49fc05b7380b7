#pragma once

// Screen metrics: the drawing surface's size in pixels, its safe area and density. The platform keeps
// them current (window resizes); tests and headless runs may set them. Interface world positions are
// screen pixels with the origin at the bottom left (y up); pointer input arrives with the origin at the
// top left, FromTopLeft converts.

#include "engine/math/Math.h"

namespace loom {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);  // also resets a safe area that covered the whole screen
    static float Aspect() { return Height() > 0 ? static_cast<float>(Width()) / Height() : 1; }

    // The part of the screen free of notches and rounded corners (pixels, origin bottom left).
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    static void ResetSafeArea();

    static float Dpi();
    static void SetDpi(float dpi);

    static Vec2 FromTopLeft(Vec2 p) { return {p.x, static_cast<float>(Height()) - p.y}; }
    static Vec2 ToTopLeft(Vec2 p) { return {p.x, static_cast<float>(Height()) - p.y}; }

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

}  // namespace loom
