#pragma once

// Ready-made clips in the product's motion style, for the screens' animated buttons and pop-ins:
//   "open_button"  grows from nothing with a small overshoot and fades in (0.5 s)
//   "close_button" swells a little, then shrinks away and fades out (0.4 s)
//   "appear"       pops in from 0.9 (0.2 s)
//   "pulse"        a heartbeat, made to loop (1.0 s)
// Each ends with an event named after the clip followed by "_end".

#include "engine/anim/AnimationClip.h"

namespace loom {

class ClipPlayer;

namespace StandardClips {

AnimationClipPtr OpenButton();
AnimationClipPtr CloseButton();
AnimationClipPtr Appear();
AnimationClipPtr Pulse();
// Adds all of them to a player.
void AddAll(ClipPlayer& player);

}  // namespace StandardClips
}  // namespace loom
