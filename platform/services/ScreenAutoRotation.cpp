/*
 * Keeps four independent on/off flags in file-level atomics behind static getters and setters, so
 * threads can read and write them without a lock. Nothing here turns a screen: a setter only
 * changes what the matching getter returns.
 */
#include "platform/services/ScreenAutoRotation.h"

#include <atomic>

namespace Modules::General {

namespace {
std::atomic<bool> portrait{true}, portraitUpsideDown{false}, landscapeLeft{false}, landscapeRight{false};
}

bool ScreenAutoRotation::AutorotateToPortrait() { return portrait; }
bool ScreenAutoRotation::AutorotateToPortraitUpsideDown() { return portraitUpsideDown; }
bool ScreenAutoRotation::AutorotateToLandscapeLeft() { return landscapeLeft; }
bool ScreenAutoRotation::AutorotateToLandscapeRight() { return landscapeRight; }
void ScreenAutoRotation::SetAutorotateToPortrait(bool value) { portrait = value; }
void ScreenAutoRotation::SetAutorotateToPortraitUpsideDown(bool value) { portraitUpsideDown = value; }
void ScreenAutoRotation::SetAutorotateToLandscapeLeft(bool value) { landscapeLeft = value; }
void ScreenAutoRotation::SetAutorotateToLandscapeRight(bool value) { landscapeRight = value; }
// Each store is atomic by itself, but the four are not one step: a reader on another thread can
// meet new and old flags together while this runs.
void ScreenAutoRotation::SetAll(bool p, bool pud, bool ll, bool lr) {
    portrait = p;
    portraitUpsideDown = pud;
    landscapeLeft = ll;
    landscapeRight = lr;
}

}  // namespace Modules::General
