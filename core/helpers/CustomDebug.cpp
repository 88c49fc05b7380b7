/*
 * Delivers a log line to the installed writer or, when there is none, to the engine's log at the
 * matching level.
 */
#include "core/helpers/CustomDebug.h"

#include "engine/os/Log.h"

#include <mutex>

namespace Modules::General {

namespace {
std::mutex g_writerMutex;
CustomDebug::Writer g_writer;
}  // namespace

void CustomDebug::SetWriter(Writer writer) {
    std::lock_guard lock(g_writerMutex);
    g_writer = std::move(writer);
}

void CustomDebug::Write(LogLevel level, std::string_view line) {
    Writer writer;
    {
        std::lock_guard lock(g_writerMutex);
        // The writer is copied under the lock and called after its release, so it may log again or
        // replace the writer without a deadlock.
        writer = g_writer;
    }
    if (writer) {
        writer(level, line);
        return;
    }
    switch (level) {
        case LogLevel::Error: loom::Log::Error(line); break;
        case LogLevel::Warning: loom::Log::Warning(line); break;
        default: loom::Log::Info(line); break;
    }
}

}  // namespace Modules::General
