#pragma once

// A data folder of the fuzz run's own, made once a process under the temporary folder, and the
// writing of one input into a file of it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"

namespace fuzz {

inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        loom::Paths::SetDataFolder(pattern);
        loom::Paths::LockDataFolder();
        loom::Log::SetStderrEnabled(false);  // the readers' error lines are expected here
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline void Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Removes what a reader set aside, so that a long run does not fill the folder.
inline void Tidy(const std::string& keep) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != keep && name != loom::Paths::kLockFileName) std::filesystem::remove_all(entry.path(), ec);
    }
}

}  // namespace fuzz
