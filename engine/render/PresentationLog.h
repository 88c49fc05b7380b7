#pragma once

// Log lines of the presentation layer (rendering, text, audio), one place to route them.

#include <cstdio>
#include <string>

namespace loom::presentation_log {

inline void Info(const std::string& text) { std::fprintf(stderr, "[info] %s\n", text.c_str()); }
inline void Warning(const std::string& text) { std::fprintf(stderr, "[warning] %s\n", text.c_str()); }
inline void Error(const std::string& text) { std::fprintf(stderr, "[error] %s\n", text.c_str()); }

}  // namespace loom::presentation_log
