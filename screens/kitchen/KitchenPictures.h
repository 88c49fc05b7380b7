#pragma once

#include "engine/render/Texture.h"
#include "game/kitchen/KitchenManager.h"

// The kitchen page's pictures, painted by our own code (no picture files): each kitchen's frame (the
// empty plate its dish is cooked on, in greys so the look can tint it) and its dish, and each dish
// component's frame (the hollow tile shown until the component is found). The components' full
// pictures are ComponentPictures', drawn for each component's id.
//
// Each picture is painted once, on first use or ahead on the painter thread, and kept; any thread may
// ask. A picture number outside the kitchen
// database's lists (KitchenManager::kNoPicture, or past the counts) gets a neutral picture.
namespace KitchenPictures {

constexpr int kDishSize = 320;       // pixels of a frame and a dish picture
constexpr int kComponentSize = 160;  // pixels of a component frame

loom::SpritePtr FramePicture(int picture);
loom::SpritePtr DishPicture(int picture);
loom::SpritePtr ComponentFramePicture(int picture);

// Hands the pictures the kitchen's page shows (its frame and dish, its components' frames and full
// pictures) to the painter thread.
void PaintAhead(const KitchenManager::KitchenObject& kitchen);

// The painting itself, every call anew (the bench measures it).
loom::SpritePtr PaintDishPicture(int picture);

}  // namespace KitchenPictures
