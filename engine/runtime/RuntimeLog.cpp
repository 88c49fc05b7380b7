/*
 * Sends each runtime log line to the installed sink, or to stderr while there is none, with one
 * mutex guarding the sink.
 */
#include "engine/runtime/RuntimeLog.h"

#include <cstdio>
#include <mutex>

namespace loom::detail {

namespace {
std::mutex g_mutex;
RuntimeLogSink g_sink;
}  // namespace

void RuntimeLog(RuntimeLogLevel level, std::string_view text) {
    RuntimeLogSink sink;
    {
        // The sink is copied under the lock and called after it, so a sink may log or replace
        // itself without deadlock.
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink) {
        sink(level, text);
        return;
    }
    const char* tag = level == RuntimeLogLevel::Error ? "error" : level == RuntimeLogLevel::Warning ? "warning" : "info";
    std::fprintf(stderr, "[loom %s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

void SetRuntimeLogSink(RuntimeLogSink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

}  // namespace loom::detail
