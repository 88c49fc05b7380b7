#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/render/RenderDevice.h"

namespace loom {
class Animator;
class Image;
class SceneObject;
}  // namespace loom
class StartSceneColorSchemeChanger;

// Small pieces the start pages share.
namespace StartPageKit {

// `text` in capitals for the player's language.
std::string Upper(const std::string& text);

// The "RightAppear" / "LeftAppear" slide-in of a page's content (an animator on `content`).
loom::Animator* AddAppearAnimator(loom::SceneObject* content);

// One shape of a tab icon in `ink`, recoloured with the foreground by the colour scheme.
loom::Image* IconPart(loom::SceneObject* holder, const std::string& name, loom::Vec2 size, loom::Vec2 position,
                      loom::ShapeKind kind, float radius, loom::Color ink, StartSceneColorSchemeChanger* colors,
                      float border = 0);

// The red dot on a tab that calls the player to its page; hidden until the page shows it.
loom::SceneObject* Badge(loom::SceneObject* tab);

// A card with the page's name, for a slot whose page has nothing else to show.
void PlaceholderCard(loom::SceneObject* content, const std::string& title, StartSceneColorSchemeChanger* colors);

}  // namespace StartPageKit
