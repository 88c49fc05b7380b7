#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/os/Crypto.h"

namespace loom {

// One stored preference: an int, a float or a text. A value keeps its type.
using PreferenceValue = std::variant<int, float, std::string>;

// The one preference storage of the process, shared by Preferences (plain entries) and
// SecurePreferences (enciphered entries). Loaded from the data folder at first use (and again when
// the data folder changes), written to disk only by Save. Thread-safe.
//
// File "preferences.dat" in the data folder: a header line
//     TAVOLIN-PREFERENCES 1 <sha-256 of the body, hexadecimal>\n
// followed by a JSON body
//     {"plain": {"<key>": {"int": 5} | {"float": 0.5} | {"text": "..."} | {"text64": "<base64>"}, ...},
//      "secure": {"<base64 HMAC-SHA256 of the key>": "<base64 nonce|ciphertext|tag>", ...}}
// Non-finite floats are written as the texts "nan", "inf" and "-inf"; texts that are not valid UTF-8
// as "text64". An enciphered value is AES-256-GCM over a type byte ('i', 'f', 's') and the value's
// bytes, bound to its key's tag as associated data. The keys come from "preferences.key", 32 random
// bytes made once per install (owner-only permissions).
//
// Every save keeps the file it replaces as "preferences.dat.prev", the previous generation: a
// damaged file is set aside as "preferences.dat.corrupt-<UTC time>" (never replacing an earlier
// copy) and the previous generation is loaded instead. Enciphered values that cannot be opened (the
// install key is missing or not the one they were sealed with) are carried through saves unchanged,
// so they come back when the key does.
class PreferenceStorage {
public:
    static PreferenceStorage& Shared();

    static constexpr const char* kFileName = "preferences.dat";
    static constexpr const char* kKeyFileName = "preferences.key";
    static constexpr const char* kPreviousFileName = "preferences.dat.prev";

    std::optional<PreferenceValue> GetPlain(std::string_view key);
    void SetPlain(std::string_view key, PreferenceValue value);
    bool HasPlain(std::string_view key);
    void DeletePlain(std::string_view key);

    std::optional<PreferenceValue> GetSecure(std::string_view key);
    void SetSecure(std::string_view key, PreferenceValue value);
    bool HasSecure(std::string_view key);
    void DeleteSecure(std::string_view key);

    // Deletes every entry, plain and enciphered (the install key stays).
    void DeleteAll();
    // Writes the whole storage atomically. True when the file on disk now holds every value.
    bool Save();
    // Forgets what is in memory (unsaved changes included); the next use reads the file again.
    void Reload();

    std::filesystem::path FilePath();
    std::size_t PlainCount();
    std::size_t SecureCount();
    // Enciphered entries kept sealed because they could not be opened.
    std::size_t CarriedCount();
    // False after a save failed, until one succeeds.
    bool LastSaveSucceeded();
    // Something was set or deleted since the last save (or the load).
    bool HasUnsavedChanges();

    // Test hook: runs after the new file is on disk under its temporary name and before it replaces
    // the old one; returning false stops the save there, as a crash would.
    void SetBeforeRenameHook(std::function<bool()> hook);

private:
    struct SecureEntry {
        PreferenceValue value;
        std::string sealed;  // base64 of the enciphered value; empty until the next save seals it
    };
    struct Keys {
        Crypto::Key cipher;
        Crypto::Key names;
    };

    void EnsureLoadedLocked();
    void LoadLocked();
    // Reads one file into the maps; the reason it is unreadable when it is.
    std::optional<std::string> LoadFileLocked(const std::string& bytes);
    void RotateLocked();
    bool LoadKeyLocked(bool createWhenMissing, bool* damaged = nullptr);
    std::string TagLocked(std::string_view key);
    std::string BodyLocked();

    std::mutex mutex_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::filesystem::path folder_;
    std::map<std::string, PreferenceValue, std::less<>> plain_;
    std::map<std::string, SecureEntry, std::less<>> secure_;
    std::map<std::string, std::string, std::less<>> carried_;  // tag -> sealed value that does not open
    bool diskGood_ = false;        // the file on disk is one this process loaded or wrote
    bool lastSaveOk_ = true;
    std::optional<Keys> keys_;
    std::map<std::string, std::string, std::less<>> tags_;  // key name -> tag, under keys_
    std::function<bool()> beforeRename_;
};

}  // namespace loom
