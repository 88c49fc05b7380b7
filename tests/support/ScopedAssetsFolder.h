#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/os/Paths.h"

namespace testsupport {

// A fresh, empty assets folder of the test's own, in use while the object lives, so the content
// readers load what the test writes; removed afterwards, and the shipped assets folder restored.
class ScopedAssetsFolder {
public:
    explicit ScopedAssetsFolder(std::string_view tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("tavolin-" + std::string(tag) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary assets folder";
        path_ = pattern;
        loom::Paths::SetAssetsFolder(path_);
    }
    ~ScopedAssetsFolder() {
        loom::Paths::ResetAssetsFolder();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScopedAssetsFolder(const ScopedAssetsFolder&) = delete;
    ScopedAssetsFolder& operator=(const ScopedAssetsFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes an asset file below the folder (name with its extension).
    void Write(std::string_view name, std::string_view text) const {
        const std::filesystem::path path = path_ / std::filesystem::path(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Remove(std::string_view name) const { std::filesystem::remove(path_ / std::filesystem::path(name)); }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
