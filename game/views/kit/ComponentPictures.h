#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

// The pictures of the kitchen's dish components, painted by our own code and chosen by the
// component's id ("bread", "milk", ...), never by its place in the kitchen database: each id has a
// drawing of what its words name (a loaf, a milk carton, a honey jar ...). A picture is a round tile
// of 256 x 256 pixels; its sprite is named SpriteName(id). An id without a drawing (a database of
// other components) gets the neutral tile, as does the empty id.
namespace ComponentPictures {

// The ids that have a drawing of their own, in alphabetical order.
const std::vector<std::string_view>& Keys();
bool HasDrawing(std::string_view id);
// "Component:" and the id; the neutral tile is "Component:".
std::string SpriteName(std::string_view id);
// Painted once per id and kept (painting takes milliseconds); any thread may ask.
loom::SpritePtr Picture(std::string_view id);
// Hands the pictures of these ids to the painter thread, so a later Picture finds them ready.
void PaintAhead(const std::vector<std::string>& ids);
// The painting itself, every call anew.
loom::SpritePtr Paint(std::string_view id);

}  // namespace ComponentPictures
