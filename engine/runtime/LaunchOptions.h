#pragma once

#include "engine/runtime/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

// The game's command line.
struct LaunchOptions {
    static constexpr const char* kDefaultScene = "Boot";

    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;       // stop after this much unscaled time
    double step = 1.0 / 60.0;            // headless frame step
    std::string dataDir;
    std::string assetsDir;
    std::string scene = kDefaultScene;
    bool help = false;
    std::string error;  // set when the command line could not be read

    // Reads "--opt value" and "--opt=value" forms; an unknown option or a bad value sets `error`.
    static LaunchOptions Parse(int argc, const char* const* argv);
    static std::string HelpText(std::string_view program);
    EngineConfig ToEngineConfig() const;
};

// Runs the game's frame loop from its options: sets the data and assets folders, makes the engine
// (headless, or on the real clock with the window platform when one was provided), loads the start
// scene and runs until quit or the frame/time limit. Returns the process exit code.
class Launcher {
public:
    using PlatformFactory = std::function<std::unique_ptr<IPlatform>(const LaunchOptions&)>;
    // The window back end (set by the executable before Run). Without one, a windowed run uses
    // the real clock without drawing.
    static void SetWindowPlatformFactory(PlatformFactory factory);
    static bool HasWindowPlatform();

    // `setUp` runs after the engine exists and before the start scene loads.
    static int Run(const LaunchOptions& options, const std::function<void(Engine&)>& setUp = {});
};

}  // namespace loom
