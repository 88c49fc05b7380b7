#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneObject.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/kitchen/KitchenManager.h"
#include "tests/support/FixedLookAndClock.h"
#include "tests/support/ScopedAssetsFolder.h"

// A state object over an empty store, an assets folder of the test's own and an empty data folder;
// the kitchen manager starts on the first frame after Start().
class KitchenFixture : public ::testing::Test {
protected:
    KitchenFixture() {
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        sp_ = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        testsupport::FixLookAndClock(*sp_);
        engine_.RunFrame();  // the state object's first frame chooses its language; tests set theirs after it
    }
    ~KitchenFixture() override {
        engine_.Shutdown();
        Toolbox::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
    }

    // Writes an asset file below the assets folder (name with its extension).
    void WriteAsset(std::string_view name, std::string_view text) { assets_.Write(name, text); }
    // Both packaged names, as the content ships them: a debug build reads the debug one.
    void WriteFood(const nlohmann::json& kitchens) {
        WriteAsset("Levels/food.json", kitchens.dump());
        WriteAsset("Levels/fooddebug.json", kitchens.dump());
    }
    void WriteDataFile(std::string_view name, std::string_view bytes) {
        std::ofstream(folder_.Path() / std::filesystem::path(name), std::ios::binary) << bytes;
    }

    // Creates the manager and runs its first frame.
    KitchenManager& Start() {
        km_ = loom::SceneObject::Create("Kitchen")->AddComponent<KitchenManager>();
        engine_.RunFrame();
        return *km_;
    }

    // Drops what was not saved and reads the store again, as a restart would.
    static void Restart() { loom::PreferenceStorage::Shared().Reload(); }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    testsupport::ScopedAssetsFolder assets_{"kitchen"};
    loom::Engine engine_;
    StatePersister* sp_ = nullptr;
    KitchenManager* km_ = nullptr;
};

// A component object: its id, level, pictures and its names by language.
inline nlohmann::json Dish(std::string id, int level, int picture, nlohmann::json names) {
    return {{"id", std::move(id)}, {"level", level}, {"picEmpty", picture}, {"picFull", picture},
            {"name", std::move(names)}};
}

inline nlohmann::json Kitchen(std::string id, int picture, nlohmann::json components, int timeToProduce = 300,
                              int cost = 20) {
    return {{"id", std::move(id)},
            {"kitchenName", {{"en", "Kitchen"}, {"ru", "Кухня"}}},
            {"subscription", false},
            {"picEmpty", picture},
            {"picFull", picture},
            {"timeToProduce", timeToProduce},
            {"cost", cost},
            {"components", std::move(components)}};
}
