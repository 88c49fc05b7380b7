/*
 * Converts between bytes and Base64 text on top of streams. The writer gathers bytes in a 24-bit
 * buffer and emits four characters for every three bytes; the reader takes four characters at a
 * time and hands out the bytes they hold. Base64Stream wraps one of the two, depending on its
 * mode, and the string helpers run them over a MemoryStream. A last group of one or two bytes is
 * written only by Flush or Dispose, so a writer must be disposed before its output is complete.
 */
#include "platform/kiln/serialization/Base64.h"

#include "core/system/Exceptions.h"
#include "platform/kiln/io/IOException.h"

#include <algorithm>

namespace Modules::Kiln::Serialization {

using Modules::General::FormatException;
using Modules::General::NotSupportedException;

const std::array<std::uint8_t, 256>& Base64CharSet::DecodeLookup() {
    // Built once, on first use. Every slot starts at 66, then each character of the alphabet gets
    // its own index, which makes decoding a single table access.
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        t.fill(66);
        for (std::size_t i = 0; i < EncodeLookup.size(); ++i) t[static_cast<unsigned char>(EncodeLookup[i])] = static_cast<std::uint8_t>(i);
        return t;
    }();
    return table;
}

std::string Base64CharSet::Encode(std::string_view bytes) {
    IO::MemoryStream output;
    {
        Base64Writer writer(output, false);
        writer.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), 0, static_cast<std::int64_t>(bytes.size()));
        // Must come before Bytes is read, as it writes the last partial group. Called explicitly
        // because the destructor would swallow a failure.
        writer.Dispose();
    }
    return output.Bytes();
}

std::string Base64CharSet::Decode(std::string_view text) {
    IO::MemoryStream input{std::string(text)};
    Base64Reader reader(input, false);
    std::string out;
    // Four characters give at most three bytes: 8 characters reserve 6, and padding only makes the
    // result shorter.
    out.reserve(text.size() / 4 * 3);
    for (int value = reader.ReadByte(); value >= 0; value = reader.ReadByte()) out += static_cast<char>(value);
    return out;
}

// ---- writer ----

Base64Writer::Base64Writer(IO::Stream& output, bool autoDisposeBaseStream)
    : output_(output), autoDispose_(autoDisposeBaseStream) {}

Base64Writer::~Base64Writer() {
    try {
        Dispose();
    } catch (...) {
        // a destructor never throws; Dispose explicitly to see the failure
    }
}

void Base64Writer::Write(std::uint8_t value) {
    isFlushed_ = false;
    // The first byte goes to bits 16-23, the second to 8-15, the third to 0-7. Bytes 0x4D, 0x61,
    // 0x6E give 0x4D616E, which is cut into the 6-bit values 19, 22, 5 and 46.
    buffer_ |= static_cast<std::uint32_t>(value) << (16 - 8 * bufferIndex_);
    if (++bufferIndex_ == 3) Flush();
}

void Base64Writer::Write(const std::uint8_t* bytes, std::size_t offset, std::int64_t count) {
    // As Write(byte) for each byte, with the whole groups gathered and written in large pieces.
    if (count <= 0) return;
    constexpr std::size_t kPiece = 64 * 1024;
    std::string piece;
    // The extra 4 leaves room for a group completed by bytes already pending: 10 new bytes reserve
    // 10 / 3 * 4 + 4 = 16 characters, just enough when 2 more were waiting.
    piece.reserve(std::min<std::size_t>(static_cast<std::size_t>(count) / 3 * 4 + 4, kPiece + 4));
    const auto& alphabet = Base64CharSet::EncodeLookup;
    for (std::int64_t i = 0; i < count; ++i) {
        // Set for each byte, so that a partial group left after the loop is still seen as
        // unwritten by the next Flush.
        isFlushed_ = false;
        buffer_ |= static_cast<std::uint32_t>(bytes[offset + static_cast<std::size_t>(i)]) << (16 - 8 * bufferIndex_);
        if (++bufferIndex_ < 3) continue;
        piece += alphabet[(buffer_ >> 18) & 63];
        piece += alphabet[(buffer_ >> 12) & 63];
        piece += alphabet[(buffer_ >> 6) & 63];
        piece += alphabet[buffer_ & 63];
        buffer_ = 0;
        bufferIndex_ = 0;
        isFlushed_ = true;
        // Writing in pieces bounds the memory used for a large input and avoids a stream call per
        // character.
        if (piece.size() >= kPiece) {
            output_.Write(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) output_.Write(piece);
}

// Writes the pending group, padded if it is not full. A partial group stays in the buffer and the
// output position goes back to its start, so bytes written later complete it and overwrite the
// padded version. This needs an output that can seek; full groups do not.
void Base64Writer::Flush() {
    if (isFlushed_) return;
    auto put = [this](int shift) {
        output_.WriteByte(static_cast<std::uint8_t>(Base64CharSet::EncodeLookup[(buffer_ >> shift) & 63]));
    };
    switch (bufferIndex_ % 3) {
        case 0:
            // bufferIndex_ is 3 here, as Write calls Flush on the third byte.
            put(18), put(12), put(6), put(0);
            buffer_ = 0;
            bufferIndex_ = 0;
            break;
        case 2: {
            const std::int64_t position = output_.Position();
            // Two bytes are 16 bits, so three characters carry them and one pad fills the group.
            put(18), put(12), put(6);
            output_.WriteByte(Base64CharSet::PadCharacter);
            output_.SetPosition(position);
            break;
        }
        default: {
            const std::int64_t position = output_.Position();
            // One byte needs two characters: 0x4D is buffered as 0x4D0000 and gives the values 19
            // and 16, followed by two pads.
            put(18), put(12);
            output_.WriteByte(Base64CharSet::PadCharacter);
            output_.WriteByte(Base64CharSet::PadCharacter);
            output_.SetPosition(position);
            break;
        }
    }
    isFlushed_ = true;
}

void Base64Writer::Dispose() {
    if (isDisposed_) return;
    // Set before the flush, so a failed flush is not tried again by the destructor.
    isDisposed_ = true;
    Flush();
    if (autoDispose_) output_.Close();
}

// ---- reader ----

Base64Reader::Base64Reader(IO::Stream& input, bool autoDisposeBaseStream)
    : input_(input), autoDispose_(autoDisposeBaseStream) {}

Base64Reader::~Base64Reader() { Dispose(); }

// Returns the next decoded byte or -1 at the end. A new group is read only when fewer than 8 bits
// are left, so a full group of 24 bits serves three calls.
int Base64Reader::ReadByte() {
    if (bufferLength_ < 8) {
        const auto& lookup = Base64CharSet::DecodeLookup();
        for (int taken = 0; taken < 4; ++taken) {
            const int next = input_.ReadByte();
            if (next < 0) {
                // The input may end only between groups; ending after one to three characters is
                // an error. Bits left over from a padded last group are dropped here.
                if (taken == 0) return -1;
                throw IO::EndOfStreamException("Unexpected end of stream.");
            }
            // A pad counts towards the four characters but adds no bits: one pad leaves 18 bits,
            // hence two bytes, and two pads leave 12 bits, hence one.
            if (next == Base64CharSet::PadCharacter) continue;
            const std::uint8_t value = lookup[static_cast<std::size_t>(next)];
            if (value >= Base64CharSet::MaxSize) throw FormatException("Non-valid character in base64");
            buffer_ = (buffer_ << 6) | value;
            bufferLength_ += 6;
        }
        if (bufferLength_ < 8) {
            // A group of padding alone carries no byte: what follows decides.
            bufferLength_ = 0;
            return ReadByte();
        }
    }
    bufferLength_ -= 8;
    // Used bits are not cleared from buffer_; bufferLength_ tells how many low bits are still
    // valid, and the mask cuts off the older ones.
    return static_cast<int>((buffer_ >> bufferLength_) & 0xFF);
}

// Returns fewer than count only when the input has ended, and 0 for a count of zero or less.
std::size_t Base64Reader::Read(std::uint8_t* bytes, std::size_t offset, std::int64_t count) {
    std::size_t stored = 0;
    while (static_cast<std::int64_t>(stored) < count) {
        const int value = ReadByte();
        if (value < 0) break;
        bytes[offset + stored++] = static_cast<std::uint8_t>(value);
    }
    return stored;
}

void Base64Reader::Dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    if (autoDispose_) input_.Close();
}

// ---- stream ----

Base64Stream::Base64Stream(IO::Stream& baseStream, Base64StreamMode mode) : baseStream_(baseStream), mode_(mode) {
    // Passing false leaves the base stream open when this stream closes; its owner has to close
    // it.
    if (mode == Base64StreamMode::Encode) writer_ = std::make_unique<Base64Writer>(baseStream, false);
    else if (mode == Base64StreamMode::Decode) reader_ = std::make_unique<Base64Reader>(baseStream, false);
    else throw Modules::Kiln::NotImplementedException("The Base64 stream mode is not implemented.");
}

Base64Stream::~Base64Stream() {
    try {
        Close();
    } catch (...) {
        // see Base64Writer's destructor
    }
}

bool Base64Stream::CanRead() const { return mode_ == Base64StreamMode::Decode && baseStream_.CanRead(); }
bool Base64Stream::CanWrite() const { return mode_ == Base64StreamMode::Encode && baseStream_.CanWrite(); }
std::int64_t Base64Stream::Length() const { throw NotSupportedException("Base64Stream"); }
std::int64_t Base64Stream::Position() const { throw NotSupportedException("Base64Stream"); }
void Base64Stream::SetPosition(std::int64_t) { throw NotSupportedException("Base64Stream"); }

std::size_t Base64Stream::Read(std::uint8_t* buffer, std::size_t count) {
    if (!reader_) throw NotSupportedException("Base64Stream");
    return reader_->Read(buffer, 0, static_cast<std::int64_t>(count));
}

void Base64Stream::Write(const std::uint8_t* buffer, std::size_t count) {
    if (!writer_) throw NotSupportedException("Base64Stream");
    writer_->Write(buffer, 0, static_cast<std::int64_t>(count));
}

// In the middle of a group this writes padding into the base stream, which later writes replace,
// so the base stream must be able to seek.
void Base64Stream::Flush() {
    if (!writer_) throw NotSupportedException("Base64Stream");
    writer_->Flush();
    baseStream_.Flush();
}

void Base64Stream::Close() {
    if (isDisposed_) return;
    isDisposed_ = true;
    // Disposing the writer emits the last partial group, so the text in the base stream is
    // complete only after Close.
    if (writer_) writer_->Dispose();
    if (reader_) reader_->Dispose();
}

}  // namespace Modules::Kiln::Serialization
