#pragma once

// The presentation systems of one engine: pointer routing, trigger contacts, tweens, audio fades, canvas
// fitting and layout, and drawing. Install adds them to the engine's frame (idempotent); interface and
// tween helpers install them on the current engine by themselves, and the SDL platform does on start.
//
// Per frame: early update: pointer routing, trigger contacts; update: tweens (scaled and unscaled
// time), audio fades; before drawing: canvases fit the screen, layouts rebuild.

#include "engine/render/Physics2D.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/EventSystem.h"

namespace loom {

class Engine;

class Presentation {
public:
    static Presentation& Install(Engine& engine);
    // Installs on the current engine when one exists; null otherwise.
    static Presentation* EnsureInstalled();
    static Presentation* Find(Engine& engine);

    EventSystem& Events() { return events_; }
    Physics2D& Physics() { return physics_; }
    SceneRenderer& Renderer() { return renderer_; }

    // Canvas fitting and layout rebuild (also run before every drawn frame).
    void PrepareFrame();

private:
    EventSystem events_;
    Physics2D physics_;
    SceneRenderer renderer_;
};

}  // namespace loom
