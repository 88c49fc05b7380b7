#pragma once

#include <string_view>

#include "engine/os/Log.h"

// The game's logger: lines reach the engine's log only in a debug build; a release build writes
// nothing. The coloured variants write the same line (the colours are a console nicety only).
struct MyDebug {
    static void Log(std::string_view text) {
        if (loom::Log::IsDebugBuild()) loom::Log::Debug(text);
    }
    static void LogRed(std::string_view text) { Log(text); }
    static void LogBlue(std::string_view text) { Log(text); }
    static void LogGreen(std::string_view text) { Log(text); }
    static void LogWhite(std::string_view text) { Log(text); }
    static void LogGray(std::string_view text) { Log(text); }
};
