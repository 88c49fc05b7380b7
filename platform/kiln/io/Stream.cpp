/*
 * Moves bytes through two kinds of stream, one over a string in memory and one over a POSIX file
 * descriptor, with shared helpers that are built on the virtual Read. Each stream has one position
 * that reads and writes share, so a caller who writes and then wants to read the bytes back must
 * call SetPosition first. The closed state, a flag in memory and a negative descriptor for a file,
 * is checked before bytes are read or written. A failure to open, read, write, seek or sync a file
 * becomes an IOException whose reason comes from errno.
 */
#include "platform/kiln/io/Stream.h"

#include "core/system/Exceptions.h"
#include "platform/kiln/io/IOException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Modules::Kiln::IO {

using Modules::General::ObjectDisposedException;

int Stream::ReadByte() {
    std::uint8_t value = 0;
    return Read(&value, 1) == 1 ? value : -1;
}

std::string Stream::ReadToEnd() {
    std::string out;
    std::uint8_t buffer[8192];
    for (;;) {
        // Read may return fewer bytes than asked before the end, so only a result of 0 stops the
        // loop.
        const std::size_t n = Read(buffer, sizeof buffer);
        if (n == 0) return out;
        out.append(reinterpret_cast<const char*>(buffer), n);
    }
}

void MemoryStream::ThrowIfClosed() const {
    if (closed_) throw ObjectDisposedException("MemoryStream");
}

std::int64_t MemoryStream::Length() const {
    ThrowIfClosed();
    return static_cast<std::int64_t>(bytes_.size());
}

std::int64_t MemoryStream::Position() const {
    ThrowIfClosed();
    return static_cast<std::int64_t>(position_);
}

void MemoryStream::SetPosition(std::int64_t position) {
    ThrowIfClosed();
    if (position < 0) throw Modules::General::ArgumentOutOfRangeException("value");
    // A position past the end is accepted here: Read then returns 0, and Write first fills the gap
    // with zero bytes.
    position_ = static_cast<std::size_t>(position);
}

std::size_t MemoryStream::Read(std::uint8_t* buffer, std::size_t count) {
    ThrowIfClosed();
    if (position_ >= bytes_.size()) return 0;
    const std::size_t n = std::min(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::Write(const std::uint8_t* buffer, std::size_t count) {
    ThrowIfClosed();
    if (position_ > bytes_.size()) bytes_.resize(position_, '\0');
    // Only bytes that exist can be replaced; the rest of the write grows the string. With 6 bytes,
    // position 4 and count 5, overlap is 2 and the result has 9 bytes.
    const std::size_t overlap = std::min(count, bytes_.size() - position_);
    bytes_.replace(position_, overlap, reinterpret_cast<const char*>(buffer), count);
    position_ += count;
}

namespace {
// Call it right after the failed system call, since a later call may overwrite errno.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw IOException(what + " '" + path.string() + "': " + std::strerror(errno));
}
}  // namespace

FileStream::FileStream(const std::filesystem::path& path, Mode mode) : path_(path), mode_(mode) {
    const int flags = mode == Mode::Create ? (O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC);
    fd_ = ::open(path.c_str(), flags, 0600);
    if (fd_ < 0) Fail(mode == Mode::Create ? "Cannot create the file" : "Cannot open the file", path);
    struct stat info {};
    // A directory can be opened read-only without an error, so the type is checked after the open.
    // The descriptor is closed by hand because the destructor does not run when a constructor
    // throws.
    if (mode == Mode::Open && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd_);
        fd_ = -1;
        // Set after the close, which may itself change errno; Fail takes the reason from here.
        errno = EISDIR;
        Fail("Not a regular file", path);
    }
}

FileStream::~FileStream() {
    if (fd_ >= 0) ::close(fd_);
}

void FileStream::ThrowIfClosed() const {
    if (fd_ < 0) throw ObjectDisposedException("FileStream");
}

std::int64_t FileStream::Length() const {
    ThrowIfClosed();
    struct stat info {};
    if (::fstat(fd_, &info) != 0) Fail("Cannot read the size of", path_);
    return info.st_size;
}

std::int64_t FileStream::Position() const {
    ThrowIfClosed();
    return ::lseek(fd_, 0, SEEK_CUR);
}

void FileStream::SetPosition(std::int64_t position) {
    ThrowIfClosed();
    if (::lseek(fd_, position, SEEK_SET) < 0) Fail("Cannot seek in", path_);
}

std::size_t FileStream::Read(std::uint8_t* buffer, std::size_t count) {
    ThrowIfClosed();
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, count);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) Fail("Cannot read", path_);
    }
}

void FileStream::Write(const std::uint8_t* buffer, std::size_t count) {
    ThrowIfClosed();
    if (mode_ != Mode::Create) throw Modules::General::NotSupportedException("Stream does not support writing.");
    // write may take only part of the bytes: with count 10 and a result of 4, the next turn writes
    // the remaining 6. An interrupted call wrote nothing and is repeated unchanged.
    while (count > 0) {
        const ssize_t n = ::write(fd_, buffer, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", path_);
        }
        buffer += n;
        count -= static_cast<std::size_t>(n);
    }
}

void FileStream::Sync() {
    ThrowIfClosed();
    // Write hands the bytes to the system only, and the inherited Flush does nothing for files, so
    // durability needs this call.
    if (::fsync(fd_) != 0) Fail("Cannot flush to disk", path_);
}

void FileStream::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    // The negative value marks the stream as closed and keeps a second Close or the destructor
    // from closing a descriptor number that may be in use again.
    fd_ = -1;
}

}  // namespace Modules::Kiln::IO
