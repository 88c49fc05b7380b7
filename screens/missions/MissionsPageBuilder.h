#pragma once

namespace loom {
class SceneObject;
}  // namespace loom
class MissionsViewController;
class StartSceneColorSchemeChanger;

// The Missions page's objects in the product's look: five mission rows down the page, each a card
// with the mission's text, its progress bar or claim button and its coin reward, wired to a
// MissionsViewController on `content`; their colours join the scene's look lists.
namespace MissionsPageBuilder {

constexpr int kRows = 5;

MissionsViewController* Build(loom::SceneObject* content, StartSceneColorSchemeChanger* colors);

// The badge of the Missions tab: a dot shown while a mission can be claimed (a MissionsChecker on
// the tab). Answers the dot.
loom::SceneObject* AddBadge(loom::SceneObject* tab);

}  // namespace MissionsPageBuilder
