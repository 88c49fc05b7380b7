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
// The clock is the engine's choice (EngineConfig::headless): a windowed engine follows the real
// clock and sleeps to hold the target frame rate; a headless one advances by the fixed step.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual void Start(Engine&) {}
    virtual void PollEvents(Engine&) {}
    virtual void Render(Engine&) {}
    virtual void Present(Engine&) {}
    virtual void Stop(Engine&) {}
    // The frames a second a windowed run holds itself to when no target frame rate is set: the
    // display's refresh rate. Presenting may or may not wait for the display (a virtual display
    // claims to and does not), so the engine paces itself either way; 0 leaves it unpaced.
    virtual int FrameRateCap() const { return 0; }
};

class HeadlessPlatform final : public IPlatform {};

}  // namespace loom
