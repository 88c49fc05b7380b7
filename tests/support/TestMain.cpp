// The main of every test binary. The whole process keeps its data in a temporary folder of its own,
// removed at the end, and $XDG_DATA_HOME points into it: a test that sets no folder of its own, or
// that forgets the override, still never reaches the player's folders.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/os/Paths.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    loom::ScopedDataFolder data;
    setenv("XDG_DATA_HOME", (data.Path() / "xdg").c_str(), 1);
    return RUN_ALL_TESTS();
}
