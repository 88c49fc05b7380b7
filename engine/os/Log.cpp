/*
 * Sends each accepted line to the living captures first, then to stderr and the log file. One
 * process-wide state holds the file, the stderr switch and the list of captures, and its mutex is
 * held for the whole of a write. A capture joins that list when constructed, leaves it when
 * destroyed, and guards its own lines with a second mutex.
 */
#include "engine/os/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>

#include <fmt/format.h>

namespace loom {

namespace {

#ifdef NDEBUG
constexpr bool kDefaultDebug = false;
#else
constexpr bool kDefaultDebug = true;
#endif

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    std::vector<LogCapture*> captures;
};

// Built on first use, so static initializers elsewhere can already log.
LogState& State() {
    static LogState state;
    return state;
}

// Kept outside LogState so that a dropped debug line costs one atomic load and no lock.
std::atomic<bool> g_debugBuild{kDefaultDebug};

// UTC time of day without the date; 7,450,000 ns prints as ".007".
std::string Timestamp() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    gmtime_r(&ts.tv_sec, &tm);
    return fmt::format("{:02}:{:02}:{:02}.{:03}", tm.tm_hour, tm.tm_min, tm.tm_sec, ts.tv_nsec / 1000000);
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Debug && !IsDebugBuild()) return;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    bool silenced = false;
    for (LogCapture* capture : state.captures) {
        // Add takes the capture's mutex while the state mutex is held. Code holding a capture's
        // mutex must therefore not log, or the two locks would be taken in opposite orders.
        capture->Add(level, text);
        // One silencing capture is enough to keep the line off stderr, even when others are not
        // silencing; the file still gets it.
        silenced = silenced || capture->silence_;
    }
    // With no output left, the formatting is skipped; the captures have already been served.
    if (!state.toStderr && !state.file.is_open()) return;
    std::string line = fmt::format("{} [{}] {}\n", Timestamp(), LogLevelName(level), text);
    if (state.toStderr && !silenced) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    if (state.file.is_open()) {
        state.file << line;
        // Flushed per line, so lines already written do not wait in the stream's buffer if the
        // process dies.
        state.file.flush();
    }
}

bool Log::IsDebugBuild() { return g_debugBuild.load(std::memory_order_relaxed); }
void Log::SetDebugBuild(bool debug) { g_debugBuild.store(debug, std::memory_order_relaxed); }

bool Log::SetFile(const std::filesystem::path& path) {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.file.is_open()) state.file.close();
        if (path.empty()) return true;
        state.file.open(path, std::ios::app);
        if (state.file.is_open()) return true;
    }
    // Reported after the lock's scope ends, because Error comes back through Write and locks the
    // same mutex. The previous file is already closed by now, so no file is in use after a
    // failure.
    Error(fmt::format("Log: cannot open the log file {}", path.string()));
    return false;
}

void Log::SetStderrEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
}

LogCapture::LogCapture(bool silenceStderr) : silence_(silenceStderr) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

// Waits for a write in progress on another thread, so Write never calls Add on a destroyed
// capture.
LogCapture::~LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [level](const LogLine& l) { return l.level == level; }));
}

std::size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace loom
