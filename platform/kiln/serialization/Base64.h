#pragma once

#include "platform/kiln/io/Stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Modules::Kiln::Serialization {

struct Base64CharSet {
    static constexpr int MaxSize = 64;
    static constexpr std::uint8_t PadCharacter = 61;  // '='
    static constexpr std::string_view EncodeLookup =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // 0-63 for the alphabet, 66 for every other byte.
    static const std::array<std::uint8_t, 256>& DecodeLookup();

    // Whole-buffer forms (standard alphabet, "=" padding, no line breaks).
    static std::string Encode(std::string_view bytes);
    // Throws FormatException / EndOfStreamException as Base64Reader does.
    static std::string Decode(std::string_view text);
};

enum class Base64StreamMode { Encode = 0, Decode = 1 };

// Writes Base64 of the bytes it receives. After every flush the output holds a complete padded text;
// a later byte completes the pending group and its four characters replace the provisional ones
// (so a partial group needs an output that can seek).
class Base64Writer {
public:
    Base64Writer(IO::Stream& output, bool autoDisposeBaseStream);
    ~Base64Writer();
    void Write(std::uint8_t value);
    void Write(const std::uint8_t* bytes, std::size_t offset, std::int64_t count);
    void Flush();
    void Dispose();
    IO::Stream& BaseStream() { return output_; }

private:
    IO::Stream& output_;
    bool autoDispose_;
    std::uint32_t buffer_ = 0;
    int bufferIndex_ = 0;
    bool isDisposed_ = false;
    bool isFlushed_ = true;
};

// Reads bytes back from Base64 text: "Unexpected end of stream." when the input ends inside a group,
// "Non-valid character in base64" for any byte outside the alphabet and "=" (spaces and line breaks
// included).
class Base64Reader {
public:
    Base64Reader(IO::Stream& input, bool autoDisposeBaseStream);
    ~Base64Reader();
    int ReadByte();
    std::size_t Read(std::uint8_t* bytes, std::size_t offset, std::int64_t count);
    void Dispose();

private:
    IO::Stream& input_;
    bool autoDispose_;
    std::uint32_t buffer_ = 0;
    int bufferLength_ = 0;
    bool isDisposed_ = false;
};

// A stream that encodes what is written to it, or decodes what is read from it, over a base stream
// that it never closes.
class Base64Stream final : public IO::Stream {
public:
    Base64Stream(IO::Stream& baseStream, Base64StreamMode mode);
    ~Base64Stream() override;

    bool CanRead() const override;
    bool CanWrite() const override;
    bool CanSeek() const override { return false; }
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
    void Write(const std::uint8_t* buffer, std::size_t count) override;
    void Flush() override;
    void Close() override;
    bool IsClosed() const override { return isDisposed_; }
    using IO::Stream::Write;

private:
    IO::Stream& baseStream_;
    Base64StreamMode mode_;
    std::unique_ptr<Base64Reader> reader_;
    std::unique_ptr<Base64Writer> writer_;
    bool isDisposed_ = false;
};

}  // namespace Modules::Kiln::Serialization
