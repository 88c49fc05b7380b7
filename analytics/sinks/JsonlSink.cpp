/*
 * Turns a JSON value into one line of text and appends it to a file whose path is worked out anew
 * for every line. Append serializes before it takes the lock, then OpenFor keeps or replaces the
 * descriptor and one write follows. The mutex guards the descriptor, its path and the failure
 * flag, so OpenFor and Fail need it held.
 */
#include "analytics/sinks/JsonlSink.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"

namespace Modules::Analytics {

JsonlSink::JsonlSink(std::string relativePath) : relativePath_(std::move(relativePath)) {}

JsonlSink::~JsonlSink() {
    if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path JsonlSink::Path() const { return loom::Paths::DataFile(relativePath_); }

void JsonlSink::Fail(const std::string& why) {
    if (failing_) return;
    failing_ = true;
    loom::Log::Error("[AnalyticsSink] " + relativePath_ + ": " + why + "; lines are dropped until it can be written");
}

bool JsonlSink::OpenFor(const std::filesystem::path& path) {
    // A changed data folder gives another path, so the old descriptor is closed and the line goes
    // to the new place.
    if (fd_ >= 0 && path == openPath_) return true;
    if (fd_ >= 0) ::close(fd_);
    // Cleared before the steps that can fail, so an early return cannot leave a closed descriptor
    // number to be written to or closed again.
    fd_ = -1;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        Fail("cannot make the folder (" + error.message() + ")");
        return false;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        Fail(std::string("cannot open (") + std::strerror(errno) + ")");
        return false;
    }
    openPath_ = path;
    return true;
}

bool JsonlSink::Append(const nlohmann::ordered_json& line) {
    std::string text;
    try {
        // Indent -1 keeps the value on one line, and bytes that are not valid UTF-8 are replaced
        // instead of raising an error.
        text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const std::exception& error) {
        loom::Log::Error("[AnalyticsSink] " + relativePath_ + ": line not written (" + error.what() + ")");
        return false;
    }
    text += '\n';
    std::lock_guard lock(mutex_);
    if (!OpenFor(Path())) return false;
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size())) {
        Fail(written < 0 ? std::string("cannot write (") + std::strerror(errno) + ")" : std::string("short write"));
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    failing_ = false;
    return true;
}

}  // namespace Modules::Analytics
