/*
 * Converts JSON values to JSON text or BSON bytes and back, over streams or strings. Reading
 * collects the whole stream under a byte cap and then parses it with the limits held in the
 * settings. BSON is first walked by its length fields without building any value, and only bytes
 * that pass reach the decoder. The string forms of BSON wrap the stream forms with a memory stream
 * and Base64. A stream handed in is closed when the call ends, so a caller cannot write or read a
 * second document through it.
 */
#include "platform/kiln/serialization/Serializers.h"

#include "core/system/Exceptions.h"
#include "platform/kiln/serialization/Base64.h"

#include <cstring>
#include <vector>

namespace Modules::Kiln::Serialization {

namespace {

// Closes the stream when the scope ends, however it ends.
struct CloseOnExit {
    IO::Stream& stream;
    ~CloseOnExit() {
        // Destructors are noexcept by default, so an exception escaping from Close would end the
        // process, even outside stack unwinding.
        try {
            stream.Close();
        } catch (...) {
            // closing is best effort here; the operation's own failure is the one that counts
        }
    }
};

// Reads until Read returns 0. The size is tested before each append, so the result never grows
// past maxBytes, and a document of exactly maxBytes passes. With a cap of 10000 and full reads,
// 8192 + 1808 is accepted and 8192 + 1809 throws.
std::string ReadLimited(IO::Stream& stream, std::size_t maxBytes) {
    std::string bytes;
    std::uint8_t buffer[8192];
    for (;;) {
        const std::size_t n = stream.Read(buffer, sizeof buffer);
        if (n == 0) return bytes;
        if (bytes.size() + n > maxBytes)
            throw Modules::General::FormatException("The document is over " + std::to_string(maxBytes) + " bytes.");
        bytes.append(reinterpret_cast<const char*>(buffer), n);
    }
}

// Little-endian: the loop starts at the highest byte and shifts it up, so 05 00 00 00 gives 5 and
// FF FF FF FF gives -1. The caller must have checked that four bytes exist at `at`.
std::int32_t ReadInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(value);
}

}  // namespace

// Builds a new object on each call. The ColorConverter is added only here: settings passed to a
// serializer's constructor are used as they are, with nothing merged in.
std::shared_ptr<const KilnJsonSerializerSettings> KilnJsonSerializerBase::CreateDefaultSettings() {
    auto settings = std::make_shared<KilnJsonSerializerSettings>();
    settings->converters.push_back(std::make_shared<const ColorConverter>());
    return settings;
}

// ---- JSON ----

void KilnJsonSerializer::Serialize(IO::Stream& stream, const nlohmann::json& value) {
    CloseOnExit close{stream};
    stream.Write(value.dump());
}

nlohmann::json KilnJsonSerializer::Deserialize(IO::Stream& stream) {
    CloseOnExit close{stream};
    std::string text = ReadLimited(stream, Settings().limits.maxBytes);
    // The mark's three bytes have already counted against maxBytes. Only this overload strips it;
    // the string overload hands its text to the parser unchanged.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return loom::ParseOutsideJsonOrThrow(text, Settings().limits);
}

std::string KilnJsonSerializer::Serialize(const nlohmann::json& value) { return value.dump(); }

nlohmann::json KilnJsonSerializer::Deserialize(std::string_view text) {
    return loom::ParseOutsideJsonOrThrow(text, Settings().limits);
}

// ---- BSON ----

std::string KilnBsonSerializer::CheckDocument(std::string_view bytes, const loom::JsonLimits& limits) {
    if (bytes.size() > limits.maxBytes) return "the document is over the size limit";
    struct Open {
        std::size_t end;  // one past the document's closing zero
    };
    // An explicit stack replaces recursion, so deep nesting costs a vector entry and not call
    // stack. The innermost open document is at the back.
    std::vector<Open> open;
    std::size_t at = 0;
    auto begin = [&](std::size_t start, std::size_t limit) -> std::string {
        // Five bytes is the smallest document: a four-byte length, which counts itself, and the
        // closing zero. For 05 00 00 00 00, end becomes 5 and `at` 4; the loop then reads the
        // zero, finds `at` equal to end and pops.
        if (start + 5 > limit) return "a document is cut short";
        const std::int32_t length = ReadInt32(bytes, start);
        if (length < 5 || start + static_cast<std::size_t>(length) > limit) return "a length field does not fit the data";
        // Tested before the push, so the root counts as one level: with maxDepth 64, 64 documents
        // may be open and the 65th is refused.
        if (static_cast<int>(open.size()) >= limits.maxDepth) return "documents nest deeper than the limit";
        open.push_back({start + static_cast<std::size_t>(length)});
        at = start + 4;
        return {};
    };
    if (auto why = begin(0, bytes.size()); !why.empty()) return why;
    // begin only proves that the root fits inside the input; this makes it fill the input exactly.
    if (open.back().end != bytes.size()) return "bytes follow the document";
    while (!open.empty()) {
        const std::size_t end = open.back().end;
        if (at >= end) return "a document is cut short";
        const auto type = static_cast<unsigned char>(bytes[at++]);
        if (type == 0) {
            if (at != end) return "a document ends before its length";
            open.pop_back();
            continue;
        }
        // The search runs over the whole input, so a zero found beyond this document's end must be
        // rejected too.
        const auto nameEnd = bytes.find('\0', at);
        if (nameEnd == std::string_view::npos || nameEnd >= end) return "a name runs past its document";
        at = nameEnd + 1;
        // A value may end exactly at end. The next pass then finds no byte left for the closing
        // zero and reports the document as cut short.
        auto need = [&](std::size_t n) { return at + n <= end; };
        switch (type) {
            case 0x01: case 0x09: case 0x11: case 0x12:
                if (!need(8)) return "a value is cut short";
                at += 8;
                break;
            case 0x10:
                if (!need(4)) return "a value is cut short";
                at += 4;
                break;
            case 0x08:
                if (!need(1)) return "a value is cut short";
                at += 1;
                break;
            case 0x0A:
                break;
            case 0x07:
                if (!need(12)) return "a value is cut short";
                at += 12;
                break;
            case 0x13:
                if (!need(16)) return "a value is cut short";
                at += 16;
                break;
            case 0x02: {
                if (!need(4)) return "a value is cut short";
                const std::int32_t length = ReadInt32(bytes, at);
                // The length counts the string's trailing zero, hence the minimum of 1: "hi" has
                // length 3 and takes 7 bytes with its length field.
                if (length < 1 || !need(4 + static_cast<std::size_t>(length))) return "a string length does not fit the data";
                at += 4 + static_cast<std::size_t>(length);
                break;
            }
            case 0x05: {
                // Four length bytes plus one subtype byte. The length covers the data alone, so 0
                // is valid here.
                if (!need(5)) return "a value is cut short";
                const std::int32_t length = ReadInt32(bytes, at);
                if (length < 0 || !need(5 + static_cast<std::size_t>(length))) return "a binary length does not fit the data";
                at += 5 + static_cast<std::size_t>(length);
                break;
            }
            case 0x03: case 0x04:
                // Documents and arrays share one layout. The child is limited by its parent's end,
                // and once it is popped `at` stands at the parent's next element.
                if (auto why = begin(at, end); !why.empty()) return why;
                break;
            default:
                return "an unknown value type";
        }
    }
    return {};
}

void KilnBsonSerializer::Serialize(IO::Stream& stream, const nlohmann::json& value) {
    CloseOnExit close{stream};
    if (!value.is_object())
        throw Modules::General::InvalidOperationException("The root of a BSON document must be an object.");
    // The bytes are complete before the stream is touched, so a failed encoding writes nothing,
    // though the stream is still closed.
    const std::vector<std::uint8_t> bytes = nlohmann::json::to_bson(value);
    stream.Write(bytes.data(), bytes.size());
}

nlohmann::json KilnBsonSerializer::Deserialize(IO::Stream& stream) {
    CloseOnExit close{stream};
    const std::string bytes = ReadLimited(stream, Settings().limits.maxBytes);
    if (auto why = CheckDocument(bytes, Settings().limits); !why.empty())
        throw Modules::General::FormatException("Not a readable BSON document: " + why + ".");
    return nlohmann::json::from_bson(bytes);
}

std::string KilnBsonSerializer::Serialize(const nlohmann::json& value) {
    IO::MemoryStream buffer;
    Serialize(buffer, value);
    // The stream overload has closed buffer by now, so this depends on MemoryStream keeping its
    // bytes after Close.
    return Base64CharSet::Encode(buffer.Bytes());
}

nlohmann::json KilnBsonSerializer::Deserialize(std::string_view text) {
    // The size cap applies to the decoded bytes, not to the text: 12 Base64 characters count as at
    // most 9 bytes.
    IO::MemoryStream buffer(Base64CharSet::Decode(text));
    return Deserialize(buffer);
}

}  // namespace Modules::Kiln::Serialization
