#pragma once

#include <string>
#include <string_view>

namespace loom {

// The enciphering preference store, a layer over the plain store's storage: each key is replaced by
// its keyed hash and each value enciphered with authenticated encryption under a key made once per
// install and kept in the data folder, so neither appears in the clear on disk. Same rules as
// Preferences: a missing key (or one of another type) reads as the default (0, false, empty text);
// a value that fails authentication reads as absent, with one log line when the file is read.
// Save writes the whole storage; DeleteAll deletes every stored preference, the plain ones included.
// Bools are kept as the ints 1 and 0; GetBool is true when the stored int is 1.
class SecurePreferences {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

}  // namespace loom
