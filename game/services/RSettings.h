#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The game's access to remotely configured values: a value by key from the remote configuration,
// falling back to a default the game registers in code.
//
// The remote configuration is read from "remote_settings.json" in the data folder when that file
// exists (a JSON object from key to value: whole numbers, floats, booleans or texts), else every key
// reads as absent. A value of the wrong kind for the getter that reads it is ignored with a warning,
// and the getter answers its default. Numbers in texts use the C number format ("1.5").
//
// Every getter first registers the built-in link defaults once. Main thread only.
class RSettings {
public:
    RSettings() = delete;

    static constexpr std::string_view LinkTerms = "LinkTerms";
    static constexpr std::string_view LinkPrivacy = "LinkPrivacy";
    static constexpr std::string_view LinkFacebook = "FacebookPage";
    static constexpr std::string_view kRemoteFileName = "remote_settings.json";

    // Registering a key that the same table holds already throws Modules::General::ArgumentException
    // and leaves the table unchanged.
    static void SetDefault(std::string_view key, int value);
    static void SetDefault(std::string_view key, bool value);
    static void SetDefault(std::string_view key, float value);
    static void SetDefault(std::string_view key, double value);  // narrowed to float
    static void SetDefault(std::string_view key, std::string_view value);
    static void SetDefault(std::string_view key, const char* value) { SetDefault(key, std::string_view(value)); }

    static void Initialize();

    static bool GetBool(std::string_view key);
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);

    // One entry of a space-separated remote list (see GetStringsArray). With no list: 0, 0 or empty.
    // An index at or past the end answers 0 / 0 / empty unless returnLastForIndexOut; otherwise the
    // index is clamped to the list (a negative index takes the first entry). An entry that is not a
    // number answers 0 with a warning.
    static int GetInt(std::string_view key, int index, bool returnLastForIndexOut);
    static float GetFloat(std::string_view key, int index, bool returnLastForIndexOut);
    static std::string GetString(std::string_view key, int index, bool returnLastForIndexOut);
    // The remote text (or the text default) split at every single space, empty entries kept; nothing
    // when the text is empty.
    static std::optional<std::vector<std::string>> GetStringsArray(std::string_view key);

    // Reads the remote file of the current data folder again.
    static void ReloadRemote();
    // Test hooks: replace the remote values (an object), and forget every default and remote value.
    static void SetRemoteValuesForTesting(const nlohmann::json& values);
    static void ResetForTesting();

    // The remote configuration's own getters: the remote value of the key, or `defaultValue`.
    static int RemoteInt(std::string_view key, int defaultValue);
    static float RemoteFloat(std::string_view key, float defaultValue);
    static std::string RemoteString(std::string_view key, std::string_view defaultValue);

private:
    static void InitDefaults();
};
