#pragma once

#include <array>

#include "engine/render/Texture.h"
#include "game/content/TvConstants.h"

// The settings popup's pictures, painted once a process: a flag for each of the ten content
// languages (in their own colours) and the switch and bell icons (white, tinted by the look).
namespace SettingsPictures {

constexpr int kFlagWidth = 240;
constexpr int kFlagHeight = 160;
constexpr int kIconSize = 128;

// The switch icons by index: 0 music on, 1 music off, 2 sound on, 3 sound off, 4 light, 5 dark,
// 6 automatic.
constexpr int kSwitchSprites = 7;
enum SwitchSprite : int { MusicOn = 0, MusicOff, SoundOn, SoundOff, Light, Dark, Automatic };

// The flags in the order of the languages (en, ru, es, it, pt, de, fr, tr, nl, sv).
const std::array<loom::SpritePtr, TvConstants::kLanguagesCount>& Flags();
const std::array<loom::SpritePtr, kSwitchSprites>& Switches();
const loom::SpritePtr& BellOn();
const loom::SpritePtr& BellOff();

// Paints them all on a thread of its own (once a process), so the start scene's build, which makes the
// popup, does not paint them on the main thread; a use before that thread is done waits for it.
void PaintAhead();

}  // namespace SettingsPictures
