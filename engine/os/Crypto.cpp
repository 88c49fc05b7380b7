/*
 * Wraps OpenSSL's digest, HMAC, AES-GCM, random and base64 calls so that callers handle only
 * strings. Digests, HMAC, random bytes and Seal throw when the library reports a failure, while
 * Open and FromBase64 return nothing for input they refuse. Seal and Open share one byte layout,
 * nonce first and tag last, and have to change together.
 */
#include "engine/os/Crypto.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace loom {

namespace {

// This and the tag size fix where Open looks for each part. Data already sealed cannot be opened
// after a change to either.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Views the same memory as the unsigned bytes OpenSSL takes. Nothing is copied, so the pointer
// lasts only as long as the string's buffer.
const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// Returns raw bytes, 32 for SHA-256 and 20 for SHA-1. Pass them through Hex for readable text.
std::string Digest(const EVP_MD* md, std::string_view data) {
    std::string out(static_cast<std::size_t>(EVP_MD_get_size(md)), '\0');
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), Bytes(out), &size, md, nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    out.resize(size);
    return out;
}

}  // namespace

std::string Crypto::RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    // Throws on failure because the buffer would otherwise go out as zeros. The count is handed
    // over as an int and has to fit in one.
    if (count > 0 && RAND_bytes(Bytes(out), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the secure random generator failed");
    }
    return out;
}

std::string Crypto::Sha256(std::string_view data) { return Digest(EVP_sha256(), data); }
std::string Crypto::Sha1(std::string_view data) { return Digest(EVP_sha1(), data); }

std::string Crypto::HmacSha256(const Key& key, std::string_view data) {
    std::string out(32, '\0');
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(data), data.size(), Bytes(out), &size) ==
        nullptr) {
        throw std::runtime_error("HMAC failed");
    }
    out.resize(size);
    return out;
}

std::string Crypto::Seal(const Key& key, std::string_view plaintext, std::string_view associatedData) {
    std::string out = RandomBytes(kNonceSize);
    // Growing the string keeps the nonce at its front. Five bytes of plaintext make 12 + 5 + 16 =
    // 33.
    out.resize(kNonceSize + plaintext.size() + kTagSize);
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    // GCM's default nonce length is 12, so only the front of the buffer is read as the nonce. From
    // here on each step runs only if those before it succeeded.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), Bytes(out)) == 1;
    // A null output marks these bytes as associated data: the tag covers them but they are not
    // stored in the result. They have to go in before the plaintext, and Open needs the same ones.
    ok = ok && EVP_EncryptUpdate(ctx.get(), nullptr, &len, Bytes(associatedData),
                                 static_cast<int>(associatedData.size())) == 1;
    ok = ok && EVP_EncryptUpdate(ctx.get(), Bytes(out) + kNonceSize, &len, Bytes(plaintext),
                                 static_cast<int>(plaintext.size())) == 1;
    // GCM writes no more ciphertext here, but this call completes the tag, so the tag can be
    // fetched only afterwards.
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), Bytes(out) + kNonceSize + len, &len) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                                   Bytes(out) + kNonceSize + plaintext.size()) == 1;
    if (!ok) throw std::runtime_error("encryption failed");
    return out;
}

std::optional<std::string> Crypto::Open(const Key& key, std::string_view sealed, std::string_view associatedData) {
    // 28 bytes is what an empty plaintext seals to. Anything shorter would make the subtraction
    // below wrap round.
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    const std::size_t size = sealed.size() - kNonceSize - kTagSize;
    std::string out(size, '\0');
    // A copy, because the control call takes a non-const pointer.
    std::string tag(sealed.substr(kNonceSize + size));
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), Bytes(sealed)) == 1;
    ok = ok && EVP_DecryptUpdate(ctx.get(), nullptr, &len, Bytes(associatedData),
                                 static_cast<int>(associatedData.size())) == 1;
    // The output is not yet verified at this point and must not be used before the final step has
    // accepted the tag.
    ok = ok && EVP_DecryptUpdate(ctx.get(), Bytes(out), &len, Bytes(sealed) + kNonceSize, static_cast<int>(size)) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1;
    // Compares the tag and fails on a mismatch, so the expected tag has to be set before it.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + len, &len) == 1;
    if (!ok) return std::nullopt;
    return out;
}

std::string Crypto::Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that the shift gives an index from 0 to 15. The byte 0xAF becomes "af".
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

std::string Crypto::Base64(std::string_view bytes) {
    // Four characters for every three bytes begun: 3 bytes give 4 and 4 bytes give 8. The encoder
    // also writes a closing zero, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(Bytes(out), Bytes(bytes), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> Crypto::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(Bytes(out), Bytes(text), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts padding as zero bytes. "QQ==" yields 3 bytes, and taking off 2 leaves the
    // single byte "A".
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    // "QR==" also decodes to "A" but encodes back to "QQ==", so it is refused.
    if (Base64(out) != text) return std::nullopt;  // rejects stray characters and non-canonical forms
    return out;
}

}  // namespace loom
