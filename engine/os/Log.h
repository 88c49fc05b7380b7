#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

enum class LogLevel { Debug, Info, Warning, Error };

// Short lower-case name of a level: "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

// The engine's log. Every line goes to stderr (unless silenced) and to the log file when one is set.
// Debug lines are written only while the process runs as a debug build; info, warning and error
// lines are always written. Other layers consult IsDebugBuild() for their own debug-only output.
// Safe to call from any thread; a line is written whole.
class Log {
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Process-wide debug/release switch; defaults to true unless NDEBUG was defined for the engine.
    static bool IsDebugBuild();
    static void SetDebugBuild(bool debug);

    // Also appends every line to this file (created when missing). An empty path stops the file.
    // Returns false, with an error line, when the file cannot be opened.
    static bool SetFile(const std::filesystem::path& path);

    // Turns the stderr copy on or off (the file and captures still receive lines).
    static void SetStderrEnabled(bool enabled);
};

// One captured line.
struct LogLine {
    LogLevel level;
    std::string text;
};

// Test hook: while alive, records every line written (after the debug-build filter). By default it
// also keeps the lines off stderr so expected warnings do not clutter test output. Captures nest.
class LogCapture {
public:
    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::size_t Count(LogLevel level) const;
    // Lines of this level whose text contains the fragment.
    std::size_t Count(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);

    bool silence_;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace loom
