#include "engine/os/Files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/os/Log.h"

namespace loom {

namespace {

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

bool Fail(const std::filesystem::path& path, const char* what) {
    Log::Error(fmt::format("Files: cannot save {}: {} failed: {}", path.string(), what, std::strerror(errno)));
    return false;
}

}  // namespace

std::optional<std::string> Files::Read(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

std::filesystem::path Files::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

bool Files::WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                            const std::function<bool()>& beforeRename, unsigned mode) {
    const auto tmp = TemporaryPath(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return Fail(path, "open");
    if (!WriteAll(fd, bytes)) {
        ::close(fd);
        return Fail(path, "write");
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return Fail(path, "fsync");
    }
    if (::close(fd) != 0) return Fail(path, "close");
    if (beforeRename && !beforeRename()) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) return Fail(path, "rename");
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace loom
