#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace loom {

// The plain key-value preference store: int, float and text values by key. Values are visible at
// once and reach the disk only on Save, which writes the whole storage (this store and the
// enciphering one) to "preferences.dat" in the data folder atomically. The file is read at first
// use; a missing, cut or corrupt file reads as empty with one log line. A getter returns its default
// when the key is absent or holds a value of another type. Thread-safe; meant for the main thread.
class Preferences {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Deletes every stored preference, the enciphered ones included (both stores share the storage).
    static void DeleteAll();
    // Writes the whole storage to disk. False, with an error line, when it could not be written.
    static bool Save();

    static std::filesystem::path FilePath();
    // Drops what is in memory, unsaved changes included; the next use reads the file again.
    static void Reload();
};

}  // namespace loom
