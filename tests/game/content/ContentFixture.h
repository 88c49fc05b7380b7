#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneObject.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "tests/support/ScopedAssetsFolder.h"

// A state object and an empty assets folder of the test's own (plus an empty data folder), so the
// content databases load fixtures written by the test.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() {
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        sp_ = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
    }
    ~ContentFixture() override {
        engine_.Shutdown();
        Toolbox::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
    }

    StatePersister& Sp() { return *sp_; }

    // Writes an asset file below the assets folder (name with its extension).
    void WriteAsset(std::string_view name, std::string_view text) { assets_.Write(name, text); }
    void RemoveAsset(std::string_view name) { assets_.Remove(name); }

    // Writes a file into the data folder.
    void WriteDataFile(std::string_view name, std::string_view bytes) {
        std::ofstream(folder_.Path() / std::filesystem::path(name), std::ios::binary) << bytes;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine_.RunFrame();
    }
    // Runs frames until pred() holds; asynchronous loads finish on the loader thread, so each frame
    // gives it a chance to run.
    template <class Pred>
    bool RunUntil(Pred pred, int maxFrames = 200000) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            engine_.RunFrame();
            std::this_thread::yield();
        }
        return pred();
    }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    testsupport::ScopedAssetsFolder assets_{"content"};
    loom::Engine engine_;
    StatePersister* sp_ = nullptr;
};
