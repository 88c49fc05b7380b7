#pragma once

#include <string>

#include "engine/math/Math.h"

namespace loom {
class Image;
class Scene;
class SceneObject;
}  // namespace loom

// The game's scenes as registered with loom::SceneManager: "Boot" (the persistent managers, the
// scene switcher's loading screen and the boot starter), "StartScene" and "MainScene".
namespace GameScenes {

constexpr const char* kBoot = "Boot";
constexpr const char* kStartScene = "StartScene";
constexpr const char* kMainScene = "MainScene";

// Registers the three builders and installs the state object's reset hooks (once per process; again
// is harmless).
void Register();
// The reset's reach above the game layer: the missions made anew, the kitchens' lists read again and
// a covered switch to the start scene.
void InstallResetHooks();

// The start-up hook run once the engine exists and before the first scene loads: records the main
// thread (ThreadDispatcher) and reads the asset identifier map.
void BeforeFirstScene();

void BuildBoot(loom::Scene& scene);
void BuildStartScene(loom::Scene& scene);
void BuildMainScene(loom::Scene& scene);

// The persistent managers and the scene switcher, made when a scene other than the boot scene is
// started directly (development and tests); nothing when they exist already.
void EnsurePersistentObjects();

// A full-screen rectangle of `color` stretched over `parent`.
loom::Image* FullScreen(loom::SceneObject* parent, const std::string& name, loom::Color color);

}  // namespace GameScenes
