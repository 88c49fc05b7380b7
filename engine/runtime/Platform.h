#pragma once

namespace loom {

class Engine;

// The seam between the engine's frame loop and a window/renderer back end. The engine owns one
// platform (Engine::SetPlatform); the default is headless and does nothing. A frame calls, in order:
//
//   PollEvents(engine)   after the main-thread queue drained: read OS events and feed them in through
//                        engine.GetInput().Queue...(...), engine.SendPause/SendFocus, engine.RequestQuit
//   ...components update, routines, late update...
//   Render(engine)       draw the frame (the scenes are settled: late update has run)
//   Present(engine)      show it (swap / flip)
//
// Start runs once before the first frame of Engine::Run, Stop once after the last one.
// UsesRealClock: true for a window (frames follow the real clock and the target frame rate is
// honoured); false for headless runs (each frame advances time by the fixed step).
class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual void Start(Engine&) {}
    virtual void PollEvents(Engine&) {}
    virtual void Render(Engine&) {}
    virtual void Present(Engine&) {}
    virtual void Stop(Engine&) {}
    virtual bool UsesRealClock() const { return false; }
};

class HeadlessPlatform final : public IPlatform {};

}  // namespace loom
