#pragma once

#include "core/state/DateTime.h"
#include "core/state/JsonText.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Modules::General {

// Typed access to the engine's key-value preference store (integer, float and text entries). Values the
// store cannot hold directly are written in fixed forms: flags as the integers 1 and 0, doubles as text
// that reads back exactly ("G17": 17 significant digits, C number format), date-times as the decimal
// text of their 64-bit binary form, objects as JSON text. Every setter can save the store at once;
// otherwise writes reach the disk at the store's next save.
class CustomPlayerPrefs {
public:
    CustomPlayerPrefs() = delete;

    static constexpr const char* DOUBLE_FORMAT_SPECIFIER = "G17";
    static constexpr const char* DEFAULT_STRING = "";
    static constexpr DateTime DEFAULT_DATE_TIME{};
    static constexpr int DEFAULT_INT_VALUE = 0;
    static constexpr int BOOL_TRUE_INT_VALUE = 1;
    static constexpr int BOOL_FALSE_INT_VALUE = 0;
    static constexpr float DEFAULT_FLOAT_VALUE = 0.0f;
    static constexpr double DEFAULT_DOUBLE_VALUE = 0.0;

    static void SetBool(std::string_view key, bool value, bool isSaveImmediately = false);
    // True only when the integer entry is 1; an absent key gives the default.
    static bool GetBool(std::string_view key, bool defaultValue = false);

    static void SetInt(std::string_view key, int value, bool isSaveImmediately = false);
    static int GetInt(std::string_view key, int defaultValue = DEFAULT_INT_VALUE);

    static void SetFloat(std::string_view key, float value, bool isSaveImmediately = false);
    static float GetFloat(std::string_view key, float defaultValue = DEFAULT_FLOAT_VALUE);

    static void SetDouble(std::string_view key, double value, bool isSaveImmediately = false);
    // Absent, empty or unreadable text gives the default.
    static double GetDouble(std::string_view key, double defaultValue = DEFAULT_DOUBLE_VALUE);

    static void SetString(std::string_view key, std::string_view value, bool isSaveImmediately = false);
    static std::string GetString(std::string_view key, std::string_view defaultValue = DEFAULT_STRING);

    static void SetDateTime(std::string_view key, DateTime value, bool isSaveImmediately = false);
    // Absent or empty text gives the default; text that is not a decimal integer throws FormatException.
    static DateTime GetDateTime(std::string_view key, DateTime defaultValue = DEFAULT_DATE_TIME);

    // Objects as JSON text; no object (a null pointer) is written as empty text.
    template <class T>
    static void SetObjectValue(std::string_view key, const T& value, bool saveImmediately = false) {
        SetString(key, JsonText::Write(value), saveImmediately);
    }
    template <class T>
    static void SetObjectValue(std::string_view key, const std::shared_ptr<T>& value, bool saveImmediately = false) {
        SetString(key, value ? JsonText::Write(*value) : std::string(), saveImmediately);
    }
    static void SetObjectValue(std::string_view key, std::nullptr_t, bool saveImmediately = false) {
        SetString(key, std::string(), saveImmediately);
    }
    // Empty (or absent) text gives the default; otherwise the strict JSON reader, and when that fails the
    // tolerant one, whose errors reach the caller.
    template <class T>
    static T GetObjectValue(std::string_view key, T defaultValue = T{}) {
        const std::string text = GetString(key);
        if (text.empty()) return defaultValue;
        return JsonText::ReadEither<T>(text);
    }

    // Enumerations as the integer entry of their value.
    template <class E>
        requires std::is_enum_v<E>
    static void SetEnumValue(std::string_view key, E value, bool isSaveImmediately = false) {
        SetInt(key, static_cast<int>(value), isSaveImmediately);
    }
    template <class E>
        requires std::is_enum_v<E>
    static E GetEnumValue(std::string_view key, E defaultValue = E{}) {
        return HasKey(key) ? static_cast<E>(GetInt(key, static_cast<int>(defaultValue))) : defaultValue;
    }

    static bool HasKey(std::string_view key);
    // Deletes the key, then saves the store.
    static void DeleteKey(std::string_view key);
    // Deletes every key, then saves the store.
    static void DeleteAll();
    static void Save();

    // The stored text forms, shared with the data state.
    static std::string DoubleToText(double value);
    static std::optional<double> TextToDouble(std::string_view text);
    static std::string DateTimeToText(DateTime value);
    // Throws FormatException for text that is not a decimal 64-bit integer.
    static DateTime TextToDateTime(std::string_view text);
};

}  // namespace Modules::General
