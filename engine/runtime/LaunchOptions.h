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
    // Sane ranges: a run that can end, on a step the clock can tell.
    static constexpr std::int64_t kMaxFrames = 1'000'000'000;
    static constexpr double kMaxSeconds = 31'536'000;  // a year
    static constexpr double kMinStep = 0.001;

    // Exit codes of Launcher::Run besides 0.
    static constexpr int kExitBadCommandLine = 2;
    static constexpr int kExitDataNotSaved = 3;
    static constexpr int kExitFolderInUse = 4;

    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;       // stop after this much unscaled time
    double step = 1.0 / 60.0;            // headless frame step
    std::string dataDir;
    std::string assetsDir;
    std::string scene = kDefaultScene;
    // Start-up endpoints of a manual run against a local dev server: plain http:// to this machine
    // only (anything else is refused). Empty: the build's settings.
    std::string abEndpoint;   // the A/B manifest's base URL
    std::string geoEndpoint;  // the geo lookup's base URL
    std::string storeHost;    // the store's web origin of the update check
    bool help = false;
    bool testAds = false;  // the game's test ad network serves the ads
    std::string error;  // set when the command line could not be read

    // Reads "--opt value" and "--opt=value" forms; an unknown option, a value outside its range or a
    // value given to a flag sets `error`.
    static LaunchOptions Parse(int argc, const char* const* argv);
    static std::string HelpText(std::string_view program);
    EngineConfig ToEngineConfig() const;
};

// Runs the game's frame loop from its options: sets the data and assets folders and takes the data
// folder's lock (a second game on the same folder says so and exits), makes the engine (headless, or
// on the real clock with the window platform when one was provided), loads the start scene and runs
// until quit, SIGINT or SIGTERM, or the frame/time limit; then saves the preferences. Returns the
// process exit code: 0, or non-zero (with an error line, and a message window when one is open)
// when the player's data could not be saved or the folder is in use.
class Launcher {
public:
    using PlatformFactory = std::function<std::unique_ptr<IPlatform>(const LaunchOptions&)>;
    // The window back end (set by the executable before Run). Without one, a windowed run uses
    // the real clock without drawing.
    static void SetWindowPlatformFactory(PlatformFactory factory);
    static bool HasWindowPlatform();
    // Shows a message to the player in a window (set by the window back end); windowed runs only.
    using MessageWindow = std::function<void(const std::string& title, const std::string& text)>;
    static void SetMessageWindow(MessageWindow show);

    // `setUp` runs after the engine exists and before the start scene loads.
    static int Run(const LaunchOptions& options, const std::function<void(Engine&)>& setUp = {});
};

}  // namespace loom
