#pragma once

// Log lines of the presentation layer (rendering, text, audio), one place to route them.

#include "engine/os/Log.h"

#include <string>

namespace loom::presentation_log {

inline void Info(const std::string& text) { Log::Info(text); }
inline void Warning(const std::string& text) { Log::Warning(text); }
inline void Error(const std::string& text) { Log::Error(text); }

}  // namespace loom::presentation_log
