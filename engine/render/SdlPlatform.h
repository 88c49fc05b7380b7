#pragma once

// The SDL2 platform of the engine's frame loop: a resizable portrait window (or, headless, the same
// frames drawn by the software renderer into a surface), SDL events turned into pointer input and
// application pause, focus and quit, and every frame drawn by the scene renderer and presented.

#include "engine/render/RenderDevice.h"
#include "engine/runtime/Platform.h"

#include <filesystem>
#include <memory>
#include <string>

namespace loom {

class SdlPlatform : public IPlatform {
public:
    struct Options {
        std::string title = "Tavolin";
        int width = 540, height = 960;  // 9:16
        bool headless = false;          // draw into a surface, no window, engine clock fixed-step
    };

    explicit SdlPlatform(Options options);
    // A headless platform of the given size (tests, tools, captures).
    static std::unique_ptr<SdlPlatform> CreateHeadless(int width = 540, int height = 960);
    // Makes the game executable open this platform's window for windowed runs.
    static void RegisterAsWindowPlatform();

    void Start(Engine& engine) override;
    void PollEvents(Engine& engine) override;
    void Render(Engine& engine) override;
    void Present(Engine& engine) override;
    void Stop(Engine& engine) override;

    RenderDevice& Device() { return *device_; }
    int FrameRateCap() const override { return frameRateCap_; }
    // Saves the last drawn frame: JPEG for .jpg/.jpeg, PNG otherwise.
    bool SaveFrame(const std::filesystem::path& path) const;
    std::int64_t FramesDrawn() const { return framesDrawn_; }

private:
    void SyncScreen();

    Options options_;
    std::unique_ptr<RenderDevice> device_;
    int frameRateCap_ = 0;
    std::int64_t framesDrawn_ = 0;
};

}  // namespace loom
