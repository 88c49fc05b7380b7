#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/os/Paths.h"

namespace testsupport {

// Where a test saves a picture: the data folder in use (a temporary folder of the test's own), or,
// when TAVOLIN_KEEP_PICTURES is set, the build folder's test output, kept for a person to look at.
inline std::filesystem::path PicturePath(const std::string& name) {
    const char* keep = std::getenv("TAVOLIN_KEEP_PICTURES");
    const std::filesystem::path dir = (keep != nullptr && keep[0] != '\0' && std::string(keep) != "0")
                                          ? std::filesystem::path(TAVOLIN_TEST_OUTPUT_DIR) / "pictures"
                                          : loom::Paths::DataFolder() / "pictures";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir / name;
}

}  // namespace testsupport
