#pragma once

namespace Modules::General {

// The screen's four auto-rotation permissions (may the screen turn to that orientation on its own).
// The desktop window never turns; the values are kept for the services that read and set them.
// The game is made for portrait: only portrait is allowed at start.
class ScreenAutoRotation {
public:
    ScreenAutoRotation() = delete;

    static bool AutorotateToPortrait();
    static bool AutorotateToPortraitUpsideDown();
    static bool AutorotateToLandscapeLeft();
    static bool AutorotateToLandscapeRight();
    static void SetAutorotateToPortrait(bool value);
    static void SetAutorotateToPortraitUpsideDown(bool value);
    static void SetAutorotateToLandscapeLeft(bool value);
    static void SetAutorotateToLandscapeRight(bool value);
    static void SetAll(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight);
};

}  // namespace Modules::General
