#pragma once

#include "core/helpers/BuildInfo.h"
#include "core/system/StringFormat.h"

#include <functional>
#include <string>
#include <string_view>

namespace Modules::General {

enum class LogLevel { Information, Warning, Error };

// The service layer's log: every line goes to the engine's log, but only in debug builds
// (BuildInfo::IsDebugBuild); in the shipped build nothing is written.
class CustomDebug {
public:
    static constexpr const char* DEFINE_DEBUG = "DEBUG_TARGET";
    static constexpr bool Enable() { return BuildInfo::IsDebugBuild(); }

    template <class M>
    static void Log(const M& message) {
        if constexpr (Enable()) Write(LogLevel::Information, ToText(message));
    }
    template <class M>
    static void LogWarning(const M& message) {
        if constexpr (Enable()) Write(LogLevel::Warning, ToText(message));
    }
    template <class M>
    static void LogError(const M& message) {
        if constexpr (Enable()) Write(LogLevel::Error, ToText(message));
    }
    // With the object the line refers to (named in the line when it has a text form).
    template <class M, class C>
    static void Log(const M& message, const C& context) {
        if constexpr (Enable()) Write(LogLevel::Information, WithContext(ToText(message), context));
    }
    template <class M, class C>
    static void LogWarning(const M& message, const C& context) {
        if constexpr (Enable()) Write(LogLevel::Warning, WithContext(ToText(message), context));
    }
    template <class M, class C>
    static void LogError(const M& message, const C& context) {
        if constexpr (Enable()) Write(LogLevel::Error, WithContext(ToText(message), context));
    }
    // Placeholders {0}, {1}, ...
    template <class... A>
    static void LogFormat(std::string_view format, const A&... arguments) {
        if constexpr (Enable()) Write(LogLevel::Information, StringFormat(format, arguments...));
    }
    template <class... A>
    static void LogWarningFormat(std::string_view format, const A&... arguments) {
        if constexpr (Enable()) Write(LogLevel::Warning, StringFormat(format, arguments...));
    }
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... arguments) {
        if constexpr (Enable()) Write(LogLevel::Error, StringFormat(format, arguments...));
    }

    // Where lines go (the engine's log by default); tests capture them here. Null restores the default.
    using Writer = std::function<void(LogLevel, std::string_view)>;
    static void SetWriter(Writer writer);

    // Writes one line, in every build (for the few lines the product writes always).
    static void Write(LogLevel level, std::string_view line);

private:
    template <class C>
    static std::string WithContext(std::string line, const C& context) {
        if constexpr (requires { ToText(context); }) {
            std::string name = ToText(context);
            if (!name.empty()) line += " (" + name + ")";
        }
        return line;
    }
};

}  // namespace Modules::General
