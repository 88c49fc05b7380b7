#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

// Small file operations the engine's stores share.
class Files {
public:
    // Size limits by kind of file, for Read.
    static constexpr std::size_t kDefaultReadLimit = 64u << 20;  // packaged assets
    static constexpr std::size_t kSaveReadLimit = 16u << 20;     // the player's stores
    static constexpr std::size_t kSmallReadLimit = 64u << 10;    // keys, identifiers, small records

    // The whole file as bytes; nothing when it does not exist or cannot be read. Only a regular file
    // is read (a folder, a device or a pipe is refused without blocking), and only up to maxBytes: a
    // larger file is refused. Every refusal other than "does not exist" writes an error line.
    static std::optional<std::string> Read(const std::filesystem::path& path,
                                           std::size_t maxBytes = kDefaultReadLimit);

    // Replaces the file so that a reader (or a crash at any moment) sees either the old file or the
    // new one, never a mix: writes a temporary sibling with a name of its own (made in the folder, never
    // through a link), flushes it to disk, renames it over path and flushes the folder. beforeRename,
    // when given, runs between the flush and the rename; returning false stops there, as a crash would
    // (tests use it; the temporary file stays behind). The file gets mode (owner-only by default).
    // Returns false, with an error line, on any failure; the old file is then untouched.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                                const std::function<bool()>& beforeRename = {}, unsigned mode = 0600);

    // Notes the path of every file Read reads (from any thread) while it lives; one at a time. For
    // benches that measure against a plain read of the same files.
    class ReadRecorder {
    public:
        ReadRecorder();
        ~ReadRecorder();
        ReadRecorder(const ReadRecorder&) = delete;
        ReadRecorder& operator=(const ReadRecorder&) = delete;
        // The paths read so far, each once, in the order of their first read.
        std::vector<std::filesystem::path> Paths() const;
    };

    // Temporary siblings WriteAtomically left behind for path (after a crash).
    static std::vector<std::filesystem::path> Temporaries(const std::filesystem::path& path);
    // Removes them; for the one writer of a folder.
    static void RemoveTemporaries(const std::filesystem::path& path);

    // Renames a damaged file to "<name>.<suffix>-<UTC time>" (a number added when that name is taken),
    // so no earlier copy is ever replaced. Returns the new path, empty when the rename failed.
    static std::filesystem::path KeepAside(const std::filesystem::path& path, std::string_view suffix);
};

}  // namespace loom
