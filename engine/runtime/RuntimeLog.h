#pragma once

#include <functional>
#include <string_view>

namespace loom::detail {

enum class RuntimeLogLevel { Info, Warning, Error };

// Log lines of the engine runtime itself. They go to stderr until a sink is installed (the engine's
// log service installs one).
void RuntimeLog(RuntimeLogLevel level, std::string_view text);
using RuntimeLogSink = std::function<void(RuntimeLogLevel, std::string_view)>;
void SetRuntimeLogSink(RuntimeLogSink sink);

}  // namespace loom::detail
