#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

// Small file operations the engine's stores share.
class Files {
public:
    // The whole file as bytes; nothing when it does not exist or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);

    // Replaces the file so that a reader (or a crash at any moment) sees either the old file or the
    // new one, never a mix: writes <path>.tmp, flushes it to disk, renames it over path and flushes the
    // folder. beforeRename, when given, runs between the flush and the rename; returning false stops
    // there, as a crash would (tests use it). mode applies to a newly created file.
    // Returns false, with an error line, on any failure; the old file is then untouched.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                                const std::function<bool()>& beforeRename = {}, unsigned mode = 0600);

    // The temporary sibling WriteAtomically uses.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

}  // namespace loom
