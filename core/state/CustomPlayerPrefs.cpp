/*
 * Maps typed values onto the integer, float and string entries of the engine's preference store.
 * Setters convert first, write the entry, and then save only if asked, while the two delete
 * methods always save. Getters reverse the conversion, and the text forms are strict: apart from
 * surrounding white space and a leading plus, the whole text must be one number. Doubles and
 * date-times differ on bad text, the first falling back to the default and the second throwing.
 */
#include "core/state/CustomPlayerPrefs.h"

#include "core/system/Exceptions.h"
#include "engine/prefs/Preferences.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>

namespace Modules::General {

namespace {

// Narrows the view without copying, so the result is valid only as long as the caller's text. Text
// made only of white space becomes empty.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

void SaveIf(bool save) {
    if (save) loom::Preferences::Save();
}

}  // namespace

void CustomPlayerPrefs::SetBool(std::string_view key, bool value, bool isSaveImmediately) {
    loom::Preferences::SetInt(key, value ? BOOL_TRUE_INT_VALUE : BOOL_FALSE_INT_VALUE);
    SaveIf(isSaveImmediately);
}

bool CustomPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    // The key is tested first because the integer read below falls back to 0, which would turn an
    // absent key into false even when the default is true. A stored 2 also reads as false,
    // whatever the default.
    if (!loom::Preferences::HasKey(key)) return defaultValue;
    return loom::Preferences::GetInt(key, BOOL_FALSE_INT_VALUE) == BOOL_TRUE_INT_VALUE;
}

void CustomPlayerPrefs::SetInt(std::string_view key, int value, bool isSaveImmediately) {
    loom::Preferences::SetInt(key, value);
    SaveIf(isSaveImmediately);
}

int CustomPlayerPrefs::GetInt(std::string_view key, int defaultValue) { return loom::Preferences::GetInt(key, defaultValue); }

void CustomPlayerPrefs::SetFloat(std::string_view key, float value, bool isSaveImmediately) {
    loom::Preferences::SetFloat(key, value);
    SaveIf(isSaveImmediately);
}

float CustomPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return loom::Preferences::GetFloat(key, defaultValue);
}

void CustomPlayerPrefs::SetDouble(std::string_view key, double value, bool isSaveImmediately) {
    loom::Preferences::SetString(key, DoubleToText(value));
    SaveIf(isSaveImmediately);
}

double CustomPlayerPrefs::GetDouble(std::string_view key, double defaultValue) {
    const std::string text = loom::Preferences::GetString(key);
    if (text.empty()) return defaultValue;
    // Text that does not parse is treated like an absent entry, so the caller cannot tell the two
    // apart.
    return TextToDouble(text).value_or(defaultValue);
}

void CustomPlayerPrefs::SetString(std::string_view key, std::string_view value, bool isSaveImmediately) {
    loom::Preferences::SetString(key, value);
    SaveIf(isSaveImmediately);
}

std::string CustomPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return loom::Preferences::GetString(key, defaultValue);
}

void CustomPlayerPrefs::SetDateTime(std::string_view key, DateTime value, bool isSaveImmediately) {
    loom::Preferences::SetString(key, DateTimeToText(value));
    SaveIf(isSaveImmediately);
}

DateTime CustomPlayerPrefs::GetDateTime(std::string_view key, DateTime defaultValue) {
    const std::string text = loom::Preferences::GetString(key);
    if (text.empty()) return defaultValue;
    // No fallback here: malformed text raises FormatException, and the default serves only the
    // empty case above.
    return TextToDateTime(text);
}

bool CustomPlayerPrefs::HasKey(std::string_view key) { return loom::Preferences::HasKey(key); }

void CustomPlayerPrefs::DeleteKey(std::string_view key) {
    loom::Preferences::DeleteKey(key);
    loom::Preferences::Save();
}

void CustomPlayerPrefs::DeleteAll() {
    loom::Preferences::DeleteAll();
    loom::Preferences::Save();
}

void CustomPlayerPrefs::Save() { loom::Preferences::Save(); }

// Seventeen significant digits are enough to tell any two doubles apart, so reading the text gives
// back the same value; 0.1 is written as 0.10000000000000001.
std::string CustomPlayerPrefs::DoubleToText(double value) {
    // fmt formats in the C number format whatever the process locale is.
    return fmt::format("{:.17g}", value);
}

std::optional<double> CustomPlayerPrefs::TextToDouble(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts neither leading white space nor a plus sign, so both are removed
    // beforehand; a minus sign it reads itself.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "1,5" stops at the comma after reading 1 and
    // gives nothing. A number beyond the range of double, such as "1e999", fails through the error
    // code.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string CustomPlayerPrefs::DateTimeToText(DateTime value) { return std::to_string(value.ToBinary()); }

DateTime CustomPlayerPrefs::TextToDateTime(std::string_view text) {
    std::string_view digits = Trim(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t binary = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), binary);
    // " +42 " passes as 42, while "12.5" stops at the point and throws. So does
    // 9223372036854775808, one above the largest 64-bit signed value.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw FormatException("Input string was not in a correct format.");
    return DateTime::FromBinary(binary);
}

}  // namespace Modules::General
