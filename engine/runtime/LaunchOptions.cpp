/*
 * Turns argv into a LaunchOptions and runs one engine from it, from taking the data folder to the
 * final save. Parse stops at the first problem and leaves it in `error`; Run does not look at
 * `error` or `help`, so the caller deals with both first. The window factory and the message
 * window sit in process-wide slots that have to be filled before Run reads them. SIGINT and
 * SIGTERM only set a flag, which a hook polls at the end of each frame.
 */
#include "engine/runtime/LaunchOptions.h"

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/WebRequest.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"

#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>
#include <signal.h>

#include "engine/prefs/PreferenceStorage.h"

namespace loom {

namespace {

// Succeeds only if the whole text is consumed: "12" passes, while "12x", an empty text and a
// number beyond 64 bits fail.
bool ParseInt(std::string_view text, std::int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// strtod needs a terminated string, which a string_view does not promise, hence the copy. "1e999"
// overflows to infinity and is refused by isfinite, as is "nan".
bool ParseDouble(std::string_view text, double& out) {
    std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

// A function-local static is built on first use, so registering from another file's static
// initializer works too.
Launcher::PlatformFactory& WindowFactory() {
    static Launcher::PlatformFactory factory;
    return factory;
}

Launcher::MessageWindow& MessageWindowFn() {
    static Launcher::MessageWindow show;
    return show;
}

volatile std::sig_atomic_t stopSignal = 0;

// A handler can interrupt the program anywhere, so it does no more than store the number; logging
// and quitting wait for the frame hook in Run.
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

// SIGINT and SIGTERM ask the frame loop to end (so the game saves on its way out) while it runs.
class StopSignals {
public:
    StopSignals() {
        // Cleared before the handlers go in, so a signal left over from an earlier Run does not
        // end this one.
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &oldInt_);
        ::sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~StopSignals() {
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

}  // namespace

LaunchOptions LaunchOptions::Parse(int argc, const char* const* argv) {
    LaunchOptions o;
    // Keeps the first message; a set error also ends the argument loop.
    auto fail = [&o](std::string message) {
        if (o.error.empty()) o.error = std::move(message);
    };
    for (int i = 1; i < argc && o.error.empty(); ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg, value;
        bool inlineValue = false;
        // Splits at the first '=', so "--data-dir=a=b" yields the value "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        // Takes the inline value if there is one, otherwise consumes the next argument whatever it
        // looks like: "--scene --headless" asks for a scene called "--headless".
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                fail(std::string(name) + " needs a value");
                return false;
            }
            value = argv[++i];
            return true;
        };
        const bool flag = name == "--help" || name == "-h" || name == "--headless" || name == "--test-ads";
        if (flag && inlineValue) {
            fail(std::string(name) + " takes no value");
        } else if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--test-ads") {
            o.testAds = true;
        } else if (name == "--frames") {
            std::int64_t n = 0;
            // "--frames=-1" parses but fails n >= 0 and sets the error, while 0 is a valid limit.
            // The number is stored either way, so the options mean something only while `error` is
            // empty.
            if (takeValue() && !(ParseInt(value, n) && n >= 0 && n <= kMaxFrames)) {
                fail("--frames takes a whole number of frames, 0 to " + std::to_string(kMaxFrames));
            }
            o.frames = n;
        } else if (name == "--seconds") {
            double s = 0;
            if (takeValue() && !(ParseDouble(value, s) && s >= 0 && s <= kMaxSeconds)) {
                fail("--seconds takes a number of seconds, 0 to " + std::to_string(static_cast<long>(kMaxSeconds)));
            }
            o.seconds = s;
        } else if (name == "--step") {
            double s = 0;
            // The lower bound keeps the fixed-step clock moving: "--step 0" is refused.
            if (takeValue() && !(ParseDouble(value, s) && s >= kMinStep && s <= 1)) {
                fail("--step takes seconds per frame, from 0.001 to 1");
            }
            o.step = s;
        } else if (name == "--data-dir") {
            // Run reads an empty folder as "option not given", so "--data-dir=" is refused here
            // rather than quietly falling back to the default.
            if (takeValue() && value.empty()) fail("--data-dir needs a folder");
            o.dataDir = value;
        } else if (name == "--assets-dir") {
            if (takeValue() && value.empty()) fail("--assets-dir needs a folder");
            o.assetsDir = value;
        } else if (name == "--scene") {
            if (takeValue() && value.empty()) fail("--scene needs a scene name");
            o.scene = value;
        } else if (name == "--ab-endpoint" || name == "--geo-endpoint" || name == "--store-host") {
            if (takeValue() && !WebRequest::IsLoopbackHttpUrl(value)) {
                fail(std::string(name) + " takes an http:// address on this machine (127.0.0.1, [::1] or localhost)");
            }
            std::string& target = name == "--ab-endpoint" ? o.abEndpoint : name == "--geo-endpoint" ? o.geoEndpoint : o.storeHost;
            target = value;
        } else {
            fail("unknown option " + std::string(arg));
        }
    }
    return o;
}

std::string LaunchOptions::HelpText(std::string_view program) {
    std::string text = "usage: " + std::string(program) + " [options]\n";
    text +=
        "  --headless         run without a window, on a fixed time step\n"
        "  --frames N         stop after N frames\n"
        "  --seconds S        stop after S seconds of running time (unscaled)\n"
        "  --step S           seconds per frame in a headless run (default 1/60)\n"
        "  --data-dir DIR     keep the player's data in DIR (default: $XDG_DATA_HOME/tavolin)\n"
        "  --assets-dir DIR   read the packaged content from DIR\n"
        "  --scene NAME       start with the scene NAME (default: " +
        std::string(kDefaultScene) +
        ")\n"
        "  --ab-endpoint URL  ask the A/B manifest of URL (http:// on this machine, e.g. tavolin_devserver)\n"
        "  --geo-endpoint URL ask the country of URL + /geo (http:// on this machine)\n"
        "  --store-host URL   check the store version at URL (http:// on this machine)\n"
        "  --test-ads         serve ads from the test ad network, drawn in the window\n"
        "  --help             show this text\n";
    // Looks at the factory at the time of the call, so the back end has to be registered before
    // the help is printed.
    if (!Launcher::HasWindowPlatform()) text += "This build has no window back end: without --headless it runs on the real clock without drawing.\n";
    return text;
}

// The frame and time limits are not part of the config; Run hands them to Engine::Run.
EngineConfig LaunchOptions::ToEngineConfig() const {
    EngineConfig config;
    config.headless = headless;
    config.step = step;
    return config;
}

void Launcher::SetWindowPlatformFactory(PlatformFactory factory) { WindowFactory() = std::move(factory); }

bool Launcher::HasWindowPlatform() { return static_cast<bool>(WindowFactory()); }

void Launcher::SetMessageWindow(MessageWindow show) { MessageWindowFn() = std::move(show); }

int Launcher::Run(const LaunchOptions& options, const std::function<void(Engine&)>& setUp) {
    if (!options.dataDir.empty()) Paths::SetDataFolder(options.dataDir);
    if (!options.assetsDir.empty()) Paths::SetAssetsFolder(options.assetsDir);
    // Comes after the folder is chosen and before the engine exists, so a refused start has no
    // scene or engine to undo.
    if (!Paths::LockDataFolder()) {
        Log::Error(fmt::format("Another game is running with the data folder {}; close it first",
                               Paths::DataFolder().string()));
        return LaunchOptions::kExitFolderInUse;
    }
    // Declared before the engine and therefore destroyed after it: a signal during the engine's
    // teardown still only sets the flag.
    StopSignals signals;
    Engine engine(options.ToEngineConfig());
    if (!options.headless) {
        if (HasWindowPlatform()) {
            auto platform = WindowFactory()(options);
            if (!platform) {
                Log::Error("The window could not be opened");
                return 1;
            }
            engine.SetPlatform(std::move(platform));
        } else {
            // The default platform reports a FrameRateCap of 0, which means unpaced, so without
            // this target the loop would run as fast as it can.
            engine.SetTargetFrameRate(60);
        }
    }
    if (setUp) setUp(engine);
    // A missing scene is an error only when its name differs from the default; a missing default
    // scene just leaves the run empty.
    if (SceneManager::IsRegistered(options.scene)) {
        SceneManager::LoadScene(options.scene);
    } else if (options.scene != LaunchOptions::kDefaultScene) {
        Log::Error("No scene named '" + options.scene + "'");
        return 2;
    } else {
        Log::Info("No boot scene registered; running an empty scene");
    }
    // Polling here lets the frame in progress complete before the quit is requested.
    engine.AddFrameHook(FramePhase::EndOfFrame, [&engine] {
        if (stopSignal != 0) {
            Log::Info(fmt::format("Stopped by signal {}; saving", static_cast<int>(stopSignal)));
            engine.RequestQuit();
        }
    });
    // An unset limit goes in as -1, outside the range Parse accepts, which keeps it distinct from
    // a limit of 0.
    engine.Run(options.frames ? *options.frames : -1, options.seconds ? *options.seconds : -1);
    auto& storage = PreferenceStorage::Shared();
    // Quit, signal and limit all end up here, so each of them saves; the early returns above do
    // not.
    if (!storage.Save() || !storage.LastSaveSucceeded()) {
        const std::string text = fmt::format(
            "Your progress could not be saved in {}. Check that the disk has room and the folder can be written.",
            Paths::DataFolder().string());
        Log::Error(text);
        if (!options.headless && MessageWindowFn()) MessageWindowFn()("Tavolin", text);
        return LaunchOptions::kExitDataNotSaved;
    }
    return 0;
}

}  // namespace loom
