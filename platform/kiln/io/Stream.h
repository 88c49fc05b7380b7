#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Modules::Kiln::IO {

// A byte stream: read or write, a position where the stream can seek, and a close that ends it.
// Operations on a closed stream throw ObjectDisposedException.
class Stream {
public:
    virtual ~Stream() = default;
    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    virtual bool CanSeek() const = 0;
    virtual std::int64_t Length() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    // Up to `count` bytes; 0 at the end.
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t count) = 0;
    virtual void Write(const std::uint8_t* buffer, std::size_t count) = 0;
    virtual void Flush() {}
    virtual void Close() = 0;
    virtual bool IsClosed() const = 0;

    // A byte 0-255, or -1 at the end.
    int ReadByte();
    void WriteByte(std::uint8_t value) { Write(&value, 1); }
    void Write(const std::string& bytes) { Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()); }
    // Everything from the position to the end.
    std::string ReadToEnd();
};

// A growing buffer of bytes in memory.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

    bool CanRead() const override { return !closed_; }
    bool CanWrite() const override { return !closed_; }
    bool CanSeek() const override { return !closed_; }
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
    void Write(const std::uint8_t* buffer, std::size_t count) override;
    void Close() override { closed_ = true; }
    bool IsClosed() const override { return closed_; }
    using Stream::Write;

    // The bytes, readable after Close too.
    const std::string& Bytes() const { return bytes_; }

private:
    void ThrowIfClosed() const;
    std::string bytes_;
    std::size_t position_ = 0;
    bool closed_ = false;
};

// A file opened for reading, or created (truncated) for reading and writing. Sync flushes it to disk.
// Open failures throw IOException with the path and the system's reason.
class FileStream final : public Stream {
public:
    enum class Mode { Open, Create };
    FileStream(const std::filesystem::path& path, Mode mode);
    ~FileStream() override;

    bool CanRead() const override { return fd_ >= 0; }
    bool CanWrite() const override { return fd_ >= 0 && mode_ == Mode::Create; }
    bool CanSeek() const override { return fd_ >= 0; }
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
    void Write(const std::uint8_t* buffer, std::size_t count) override;
    void Close() override;
    bool IsClosed() const override { return fd_ < 0; }
    using Stream::Write;
    // fsync; throws IOException on failure.
    void Sync();

private:
    void ThrowIfClosed() const;
    std::filesystem::path path_;
    Mode mode_;
    int fd_ = -1;
};

}  // namespace Modules::Kiln::IO
