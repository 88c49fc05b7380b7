/*
 * Holds the screen metrics in variables shared by the whole program. Until a safe area is set it
 * is computed from the current size and follows each resize; a set one stays as given until
 * replaced or reset.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace loom {
namespace {
int gWidth = Screen::kDefaultWidth, gHeight = Screen::kDefaultHeight;
bool gSafeSet = false;
Rect gSafe;
float gDpi = 160;
}  // namespace

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }
void Screen::SetSize(int width, int height) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}
Rect Screen::SafeArea() {
    if (!gSafeSet) return {0, 0, static_cast<float>(gWidth), static_cast<float>(gHeight)};
    return gSafe;
}
void Screen::SetSafeArea(Rect area) {
    gSafe = area;
    gSafeSet = true;
}
void Screen::ResetSafeArea() { gSafeSet = false; }
float Screen::Dpi() { return gDpi; }
void Screen::SetDpi(float dpi) { gDpi = dpi > 0 ? dpi : 160; }

}  // namespace loom
