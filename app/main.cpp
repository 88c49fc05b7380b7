// The game's executable: reads the command line, registers the game's scenes and runs the engine's
// frame loop from the boot scene (or the scene named by --scene).
#include "ads/editor/EditorAdvertisingServiceImplementor.h"
#include "engine/gallery/Gallery.h"
#include "engine/os/Paths.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/LaunchOptions.h"
#include "game/services/GameServiceSettings.h"
#include "platform/host/NativeHost.h"
#include "platform/inappupdate/InAppUpdateChecker.h"
#include "platform/utilities/GeoService.h"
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
    GameServiceSettings::SetAbEndpoint(options.abEndpoint);
    if (!options.storeHost.empty())
        Modules::General::InAppUpdate::InAppUpdateChecker::CurrentSettings().storeHost = options.storeHost;
    if (options.testAds) Modules::Advertising::EditorAdvertisingServiceImplementor::SetEnabledOnThisPlatform(true);
    return loom::Launcher::Run(options, [&options](loom::Engine&) {
        // The data folder is known from here on; the geo settings file sits beside the player's data.
        Modules::Utilities::GeoService::CurrentSettings() =
            Modules::Utilities::GeoService::Settings::ForLaunch(loom::Paths::DataFolder(), options.geoEndpoint);
        GameScenes::BeforeFirstScene();
        Modules::General::NativeHost::Start();
    });
}
