// The game's executable: reads the command line, registers the game's scenes and runs the engine's
// frame loop from the boot scene (or the scene named by --scene).
#include "engine/gallery/Gallery.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/LaunchOptions.h"
#include "game/services/GameServiceSettings.h"
#include "platform/host/NativeHost.h"
#include "screens/scenes/GameScenes.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Registered before anything reads it: the help text says whether a window back end exists.
    loom::SdlPlatform::RegisterAsWindowPlatform();
    auto options = loom::LaunchOptions::Parse(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "tavolin: %s\n\n%s", options.error.c_str(), loom::LaunchOptions::HelpText("tavolin").c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(loom::LaunchOptions::HelpText("tavolin").c_str(), stdout);
        return 0;
    }
    loom::Gallery::Register();
    GameScenes::Register();
    GameServiceSettings::Install();
    return loom::Launcher::Run(options, [](loom::Engine&) {
        GameScenes::BeforeFirstScene();
        Modules::General::NativeHost::Start();
    });
}
