/*
 * Converts between a JSON tree and its tagged bytes with a recursive reader and a recursive writer
 * that must mirror each other: a change of tag, count width or byte order in one needs the same
 * change in the other. The reader's steps share one position in the input and one error text. A
 * failing step records its reason and returns an empty optional, which its callers pass up until
 * ReadAll hands the text out. The writer appends to a single string and reports no errors.
 */
#include "game/content/TaggedJson.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>

#include "game/content/WordText.h"

namespace {

enum Tag : std::uint8_t { kArray = 1, kObject = 2, kText = 3, kNumber = 4, kNull = 5, kBoolean = 6 };

class Reader {
public:
    // Keeps only a view, so the bytes must outlive the reader; Read satisfies this by using a
    // temporary within one call.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // Writes error only on failure, so a caller's string is left as it was after a good read.
    std::optional<nlohmann::json> ReadAll(std::string* error) {
        std::optional<nlohmann::json> value = ReadNode(1);
        // The result of Fail is ignored here because the test of error_ below turns the recorded
        // reason into an empty result.
        if (value && pos_ != bytes_.size()) Fail(fmt::format("{} bytes after the top node", bytes_.size() - pos_));
        if (!error_.empty()) {
            if (error) *error = error_;
            return std::nullopt;
        }
        return value;
    }

private:
    std::size_t Left() const { return bytes_.size() - pos_; }

    // Only the first reason is kept. The offset is pos_ at the moment of the call, so a caller
    // that wants the start of a value named must fail before moving pos_. The nullopt_t result
    // converts to the optional type of whichever method returns it.
    std::nullopt_t Fail(std::string what) {
        if (error_.empty()) error_ = fmt::format("{} at byte {}", what, pos_);
        return std::nullopt;
    }

    bool Byte(std::uint8_t& out) {
        if (Left() < 1) return false;
        out = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }

    std::optional<std::int32_t> Count(std::size_t minimumNodeBytes) {
        if (Left() < 4) return Fail("truncated count");
        std::uint32_t raw = 0;
        for (int i = 0; i < 4; ++i) raw |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
        const auto count = static_cast<std::int32_t>(raw);
        if (count < 0) return Fail(fmt::format("negative count {}", count));
        pos_ += 4;
        // Rejects an impossible count before any element is read. The product is taken in 64 bits,
        // where even the largest count, 2147483647, times 2 fits. With 10 bytes left, an object
        // count of 6 needs at least 12 and fails.
        if (static_cast<std::uint64_t>(count) * minimumNodeBytes > Left()) {
            return Fail(fmt::format("count {} larger than the {} bytes left", count, Left()));
        }
        return count;
    }

    std::optional<std::string> Text() {
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b)) return Fail("truncated text length");
            // The fifth byte supplies bits 28 to 31, so only its low four bits may be set. The
            // mask also covers the continuation bit, which ends the loop after five bytes at most.
            if (shift == 28 && (b & 0xF0) != 0) return Fail("text length past 32 bits");
            // For the bytes 0xAC 0x02 the first gives 44 and the second 2 << 7 = 256, a length of
            // 300.
            length |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > Left()) return Fail(fmt::format("text length {} larger than the {} bytes left", length, Left()));
        std::string text(bytes_.substr(pos_, static_cast<std::size_t>(length)));
        // Tested before pos_ moves, so the error offset names the first byte of the text.
        if (!WordText::IsValidUtf8(text)) return Fail("text that is not UTF-8");
        pos_ += static_cast<std::size_t>(length);
        return text;
    }

    // The top node has depth 1 and each container adds one, so the limit bounds the recursion and
    // with it the stack use.
    std::optional<nlohmann::json> ReadNode(int depth) {
        if (depth > TaggedJson::kMaxDepth) return Fail(fmt::format("nesting deeper than {}", TaggedJson::kMaxDepth));
        std::uint8_t tag = 0;
        if (!Byte(tag)) return Fail("truncated node");
        switch (tag) {
            case kArray: {
                // One byte is the smallest element: a null is its tag alone.
                auto count = Count(1);
                if (!count) return std::nullopt;
                nlohmann::json array = nlohmann::json::array();
                for (std::int32_t i = 0; i < *count; ++i) {
                    auto element = ReadNode(depth + 1);
                    if (!element) return std::nullopt;
                    array.push_back(std::move(*element));
                }
                return array;
            }
            case kObject: {
                // Two bytes are the smallest member: a zero length byte for an empty key, then a
                // null tag.
                auto count = Count(2);
                if (!count) return std::nullopt;
                nlohmann::json object = nlohmann::json::object();
                for (std::int32_t i = 0; i < *count; ++i) {
                    auto key = Text();
                    if (!key) return std::nullopt;
                    auto value = ReadNode(depth + 1);
                    if (!value) return std::nullopt;
                    // A repeated key overwrites the earlier value, so the last one wins.
                    object[*key] = std::move(*value);
                }
                return object;
            }
            case kText: {
                auto text = Text();
                if (!text) return std::nullopt;
                return nlohmann::json(std::move(*text));
            }
            case kNumber: {
                if (Left() < 8) return Fail("truncated number");
                std::uint64_t raw = 0;
                // The inner cast to an unsigned byte matters where char is signed: without it a
                // byte of 0x80 or more would be sign-extended and set the higher bits of raw.
                for (int i = 0; i < 8; ++i) raw |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
                pos_ += 8;
                return nlohmann::json(std::bit_cast<double>(raw));
            }
            case kNull:
                return nlohmann::json(nullptr);
            case kBoolean: {
                std::uint8_t b = 0;
                if (!Byte(b)) return Fail("truncated boolean");
                return nlohmann::json(b != 0);
            }
            default:
                // Steps back over the tag just read so that the error offset names it.
                --pos_;
                return Fail(fmt::format("unknown tag {}", tag));
        }
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::string error_;
};

void PutCount(std::string& out, std::size_t count) {
    const auto value = static_cast<std::uint32_t>(count);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The loop body runs before its test, so an empty text still gets its one zero length byte, which
// the reader expects.
void PutText(std::string& out, std::string_view text) {
    std::uint64_t length = text.size();
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length != 0) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (length != 0);
    out.append(text);
}

void WriteNode(std::string& out, const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::array:
            out.push_back(static_cast<char>(kArray));
            PutCount(out, value.size());
            for (const auto& element : value) WriteNode(out, element);
            break;
        case nlohmann::json::value_t::object:
            out.push_back(static_cast<char>(kObject));
            PutCount(out, value.size());
            for (const auto& [key, member] : value.items()) {
                PutText(out, key);
                WriteNode(out, member);
            }
            break;
        case nlohmann::json::value_t::string:
            out.push_back(static_cast<char>(kText));
            PutText(out, value.get_ref<const std::string&>());
            break;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: {
            out.push_back(static_cast<char>(kNumber));
            // Integers above 2^53 in magnitude may be rounded here, and an integer such as 5 comes
            // back from Read as the floating-point 5.0.
            const auto raw = std::bit_cast<std::uint64_t>(value.get<double>());
            for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((raw >> (8 * i)) & 0xFF));
            break;
        }
        case nlohmann::json::value_t::boolean:
            out.push_back(static_cast<char>(kBoolean));
            out.push_back(value.get<bool>() ? 1 : 0);
            break;
        default:
            out.push_back(static_cast<char>(kNull));
            break;
    }
}

}  // namespace

std::optional<nlohmann::json> TaggedJson::Read(std::string_view bytes, std::string* error) {
    return Reader(bytes).ReadAll(error);
}

std::string TaggedJson::Write(const nlohmann::json& value) {
    std::string out;
    WriteNode(out, value);
    return out;
}
