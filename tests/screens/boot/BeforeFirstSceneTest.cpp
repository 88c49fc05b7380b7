#include <gtest/gtest.h>

#include <thread>

#include "core/runtime/ThreadDispatcher.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "screens/scenes/GameScenes.h"

namespace {

using Modules::General::ThreadDispatcher;

// The launch hook records the main thread, so calls from workers are told apart (and attached).
TEST(BeforeFirstScene, RecordsTheMainThread) {
    ThreadDispatcher::ResetForTests();
    loom::TestDriver driver;
    bool workerIsMain = false;
    std::thread([&] { workerIsMain = ThreadDispatcher::IsMainThread(); }).join();
    EXPECT_TRUE(workerIsMain);  // nothing recorded yet: every thread counts as the main thread

    GameScenes::BeforeFirstScene();
    EXPECT_NE(loom::SceneObject::Find("ThreadDispatcher"), nullptr);
    EXPECT_TRUE(ThreadDispatcher::IsMainThread());
    std::thread([&] { workerIsMain = ThreadDispatcher::IsMainThread(); }).join();
    EXPECT_FALSE(workerIsMain);
    ThreadDispatcher::ResetForTests();
}

}  // namespace
