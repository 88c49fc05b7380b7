#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

// The few cryptographic operations the engine needs, over OpenSSL. Byte strings travel as std::string.
class Crypto {
public:
    using Key = std::array<std::uint8_t, 32>;

    // Bytes from the operating system's secure generator (not the shared game random source).
    static std::string RandomBytes(std::size_t count);

    static std::string Sha256(std::string_view data);
    static std::string Sha1(std::string_view data);
    static std::string HmacSha256(const Key& key, std::string_view data);

    // AES-256-GCM with a fresh random 96-bit nonce: nonce || ciphertext || 16-byte tag.
    static std::string Seal(const Key& key, std::string_view plaintext, std::string_view associatedData);
    // Nothing when the sealed bytes were altered, cut or sealed under another key or associated data.
    static std::optional<std::string> Open(const Key& key, std::string_view sealed, std::string_view associatedData);

    static std::string Hex(std::string_view bytes);
    static std::string Base64(std::string_view bytes);
    // Nothing when the text is not canonical padded base64.
    static std::optional<std::string> FromBase64(std::string_view text);
};

}  // namespace loom
