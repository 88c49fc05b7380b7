#include "core/helpers/CustomDebug.h"

#include <cstdio>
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
        writer = g_writer;
    }
    if (writer) {
        writer(level, line);
        return;
    }
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(line.size()), line.data());
}

}  // namespace Modules::General
