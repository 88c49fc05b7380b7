#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Texture.h"

// The picture strip of the daily bonus cards: 51 white pictures of a rolling number wheel (tinted by
// the card). Picture 5 (k + 1) shows the digit k at rest, the four between two of them the wheel on
// its way from one digit to the next, and picture 0 the digit 0 before the first roll; with this order
// a card's roll toward k ends on picture 5 (k + 1). Made once and shared by every card.
namespace DailyCardPictures {

constexpr int kPictures = 51;
constexpr int kWidth = 208;
constexpr int kHeight = 280;

const std::vector<loom::SpritePtr>& Numbers();
// The digit a picture shows at rest, or -1 for a picture between two digits.
int DigitOf(int picture);
// The length of one flip over the roll's progress: one frame each for most of the roll, then slower
// flips as the wheel comes to rest.
loom::AnimationCurve FlipCurve();

}  // namespace DailyCardPictures
