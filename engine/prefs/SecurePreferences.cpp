/*
 * Passes typed values to the enciphered entries of the same shared PreferenceStorage that
 * Preferences uses, and holds no state itself. Getters look the key up with GetSecure and accept a
 * value only in the type it was stored as. Bools have no type of their own here and travel as
 * ints. DeleteAll and Save reach the whole storage, so calling them here affects the plain entries
 * too.
 */
#include "engine/prefs/SecurePreferences.h"

#include "engine/prefs/PreferenceStorage.h"

namespace loom {

namespace {

// An absent key and a value of another type look the same to the caller: both give the fallback.
template <typename T>
T Read(std::string_view key, T fallback) {
    auto value = PreferenceStorage::Shared().GetSecure(key);
    if (!value) return fallback;
    if (T* v = std::get_if<T>(&*value)) return std::move(*v);
    return fallback;
}

}  // namespace

void SecurePreferences::SetInt(std::string_view key, int value) { PreferenceStorage::Shared().SetSecure(key, value); }
int SecurePreferences::GetInt(std::string_view key, int defaultValue) { return Read<int>(key, defaultValue); }
void SecurePreferences::SetFloat(std::string_view key, float value) {
    PreferenceStorage::Shared().SetSecure(key, value);
}
float SecurePreferences::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key, defaultValue); }
void SecurePreferences::SetString(std::string_view key, std::string_view value) {
    // The owned string matches the type Read looks for in GetString; storing the view itself would
    // tie the entry to the caller's buffer.
    PreferenceStorage::Shared().SetSecure(key, std::string(value));
}
std::string SecurePreferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Read<std::string>(key, std::string(defaultValue));
}
// Goes through SetInt, so GetInt on the same key reads 1 or 0.
void SecurePreferences::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
bool SecurePreferences::GetBool(std::string_view key, bool defaultValue) {
    auto value = PreferenceStorage::Shared().GetSecure(key);
    if (!value) return defaultValue;
    // Any int other than 1 is false, even when defaultValue is true: a stored 0 or 7 gives false.
    // The default covers just an absent key or a value that is not an int.
    if (const int* v = std::get_if<int>(&*value)) return *v == 1;
    return defaultValue;
}

bool SecurePreferences::HasKey(std::string_view key) { return PreferenceStorage::Shared().HasSecure(key); }
void SecurePreferences::DeleteKey(std::string_view key) { PreferenceStorage::Shared().DeleteSecure(key); }
void SecurePreferences::DeleteAll() { PreferenceStorage::Shared().DeleteAll(); }
bool SecurePreferences::Save() { return PreferenceStorage::Shared().Save(); }

}  // namespace loom
