/*
 * Static calls that forward to the one shared PreferenceStorage and keep no state of their own, so
 * every caller sees the same values. Setters hand over an int, a float or an owned string; the
 * getters go through Read, which gives a value back only in the type it was stored as. These calls
 * use the plain entries, while DeleteAll, Save and Reload act on the storage as a whole.
 */
#include "engine/prefs/Preferences.h"

#include "engine/prefs/PreferenceStorage.h"

namespace loom {

namespace {

// The stored type must match T exactly, with no conversion: after SetInt("a", 3), GetFloat("a",
// 0.5f) returns 0.5, not 3.
template <typename T>
T Read(std::string_view key, T fallback) {
    auto value = PreferenceStorage::Shared().GetPlain(key);
    if (!value) return fallback;
    if (T* v = std::get_if<T>(&*value)) return std::move(*v);
    return fallback;
}

}  // namespace

void Preferences::SetInt(std::string_view key, int value) { PreferenceStorage::Shared().SetPlain(key, value); }
int Preferences::GetInt(std::string_view key, int defaultValue) { return Read<int>(key, defaultValue); }
void Preferences::SetFloat(std::string_view key, float value) { PreferenceStorage::Shared().SetPlain(key, value); }
float Preferences::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key, defaultValue); }
void Preferences::SetString(std::string_view key, std::string_view value) {
    // Stored as std::string because that is the type GetString asks for, and because a view may
    // not outlive the caller's buffer.
    PreferenceStorage::Shared().SetPlain(key, std::string(value));
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Read<std::string>(key, std::string(defaultValue));
}

bool Preferences::HasKey(std::string_view key) { return PreferenceStorage::Shared().HasPlain(key); }
void Preferences::DeleteKey(std::string_view key) { PreferenceStorage::Shared().DeletePlain(key); }
void Preferences::DeleteAll() { PreferenceStorage::Shared().DeleteAll(); }
bool Preferences::Save() { return PreferenceStorage::Shared().Save(); }
std::filesystem::path Preferences::FilePath() { return PreferenceStorage::Shared().FilePath(); }
void Preferences::Reload() { PreferenceStorage::Shared().Reload(); }

}  // namespace loom
