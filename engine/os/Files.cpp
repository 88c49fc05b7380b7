/*
 * Reads whole files under a size limit, replaces files so that the target name holds either the
 * old or the new content, and moves files aside without overwriting others. Failures are reported
 * through the return value, and most are logged too. A save goes through a temporary file in the
 * target's folder, and Temporaries finds those left behind by their name. While a ReadRecorder
 * lives, each successful Read adds its path to one list shared by the process, guarded by a mutex.
 */
#include "engine/os/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/os/Log.h"

namespace fs = std::filesystem;

namespace loom {

namespace {

// Stands between the target's name and six random characters. Saving and the search for leftovers
// both rely on it.
constexpr std::string_view kTemporaryMark = ".tmp-";

// A write may take only part of the bytes, so it repeats from where the last one stopped. A signal
// that interrupts it is no failure. On false, errno still holds the cause.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads errno, so call it before anything else can change it. It returns false so that callers can
// return its result directly.
bool Fail(const fs::path& path, const char* what) {
    Log::Error(fmt::format("Files: cannot save {}: {} failed: {}", path.string(), what, std::strerror(errno)));
    return false;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    // Also the answer for a mode of 0, which Read passes when fstat itself failed.
    return "not a regular file";
}

}  // namespace

namespace {

// Checked before the mutex is taken, so reads do not wait for a lock while nobody records.
std::atomic<bool> recording{false};
std::mutex& RecordLock() {
    static std::mutex lock;
    return lock;
}
std::vector<fs::path>& Recorded() {
    static std::vector<fs::path> paths;
    return paths;
}

void Record(const fs::path& path) {
    if (!recording.load(std::memory_order_acquire)) return;
    std::lock_guard lock(RecordLock());
    auto& paths = Recorded();
    // Keeps the order of first reads and skips repeats. Paths are compared as written, so "a.txt"
    // and "./a.txt" are two entries.
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

}  // namespace

// There is one list for all recorders: a second one would empty the list of the first, and the
// first to end stops the recording for both. Keep only one alive at a time.
Files::ReadRecorder::ReadRecorder() {
    std::lock_guard lock(RecordLock());
    // A Read already past the flag check may have added a path after the last recorder ended. This
    // removes it.
    Recorded().clear();
    recording.store(true, std::memory_order_release);
}

Files::ReadRecorder::~ReadRecorder() {
    recording.store(false, std::memory_order_release);
    std::lock_guard lock(RecordLock());
    Recorded().clear();
}

std::vector<fs::path> Files::ReadRecorder::Paths() const {
    std::lock_guard lock(RecordLock());
    // Returns a copy made under the lock, so the caller can go through it while other threads read
    // files.
    return Recorded();
}

std::optional<std::string> Files::Read(const fs::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a pipe with no writer must not wait; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A missing file is an ordinary answer and is not logged. Other reasons, such as missing
        // permission, are.
        if (errno != ENOENT && errno != ENOTDIR) {
            Log::Error(fmt::format("Files: cannot read {}: {}", path.string(), std::strerror(errno)));
        }
        return std::nullopt;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read below even if the name changes hands.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Error(fmt::format("Files: {} is {}; it is not read", path.string(), KindOf(st.st_mode)));
        ::close(fd);
        return std::nullopt;
    }
    // Closes the descriptor too, so callers only return its result. A file of exactly maxBytes is
    // still accepted.
    auto tooLarge = [&] {
        Log::Error(fmt::format("Files: {} is larger than {} bytes; it is not read", path.string(), maxBytes));
        ::close(fd);
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    std::string out;
    // The reported size is only a hint for the allocation. The loop reads until the end, since
    // some files, such as those in /proc, report 0 and still have content.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error(fmt::format("Files: cannot read {}: {}", path.string(), std::strerror(errno)));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();  // grew while read
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    Record(path);
    return out;
}

// The order matters: write, set the mode, sync and close the temporary file, and only then rename
// it over the target. Until the rename the old file is untouched.
bool Files::WriteAtomically(const fs::path& path, std::string_view bytes, const std::function<bool()>& beforeRename,
                            unsigned mode) {
    // mkostemp creates the file with O_EXCL: a name that exists (a link included) is never opened.
    std::string tmp = path.string();
    // Next to the target because rename cannot cross file systems. mkostemp replaces the six X in
    // place, so tmp holds the real name afterwards.
    tmp.append(kTemporaryMark).append("XXXXXX");
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(path, "creating the temporary file");
    auto failAndRemove = [&](const char* what) {
        // close and unlink may overwrite errno, and the log should name the first failure.
        const int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(path, what);
    };
    // mkostemp creates the file for its owner only. fchmod sets the wanted mode exactly, without
    // the umask.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return failAndRemove("chmod");
    if (!WriteAll(fd, bytes)) return failAndRemove("write");
    // Forces the content to disk before the rename, or a crash could leave the new name pointing
    // at an incomplete file.
    if (::fsync(fd) != 0) return failAndRemove("fsync");
    // The descriptor must not be closed a second time after a failed close, so failAndRemove is
    // not used from here on.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(path, "close");
    }
    // When the callback says no, the target stays as it was, nothing is logged and the temporary
    // file remains for RemoveTemporaries.
    if (beforeRename && !beforeRename()) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(path, "rename");
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // Syncing the folder makes the rename itself last through a crash. A failure here is ignored
    // because the new content is already in place.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::vector<fs::path> Files::Temporaries(const fs::path& path) {
    std::vector<fs::path> found;
    const std::string prefix = path.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // The error code overloads do not throw. A folder that cannot be read gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The exact length keeps out names that merely start alike, such as one with further text
        // after the six characters.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) found.push_back(it->path());
    }
    return found;
}

void Files::RemoveTemporaries(const fs::path& path) {
    // The list is complete before the first removal. Do not call this during a save to the same
    // path: its rename would no longer find the temporary file.
    for (const auto& tmp : Temporaries(path)) ::unlink(tmp.c_str());
}

// Returns the new path, or an empty one when the file could not be moved.
fs::path Files::KeepAside(const fs::path& path, std::string_view suffix) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    const std::string base = fmt::format("{}.{}-{:04}{:02}{:02}T{:02}{:02}{:02}Z", path.string(), suffix,
                                         tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                         tm.tm_sec);
    // The name is exact to the second in UTC, so a second file within that second gets "-1", the
    // next "-2".
    for (int n = 0; n < 100000; ++n) {
        const fs::path aside = n == 0 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, n));
        // link + unlink instead of rename: link never replaces a name that exists.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: rename, after checking the name is free.
        struct stat st {};
        // lstat does not follow links, so a link that points nowhere still counts as a taken name.
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        // Another number would not help against this error. A missing source file ends here too,
        // with the errno of the rename in the log.
        break;
    }
    Log::Error(fmt::format("Files: cannot keep {} aside: {}", path.string(), std::strerror(errno)));
    return {};
}

}  // namespace loom
