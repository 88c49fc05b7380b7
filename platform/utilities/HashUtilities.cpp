/*
 * Turns byte strings into text digests through OpenSSL. The MD5 and SHA-1 entry points only pick
 * an algorithm and hand over to Hash, which feeds the input through one digest context; the keyed
 * variant uses OpenSSL's one-shot HMAC call instead. A failing OpenSSL step comes out as
 * std::runtime_error.
 */
#include "platform/utilities/HashUtilities.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>
#include <stdexcept>

#include "engine/os/Crypto.h"

namespace Modules::General::HelperClasses {

namespace {
const EVP_MD* Digest(DigestAlgorithm algorithm) {
    switch (algorithm) {
        case DigestAlgorithm::Md5: return EVP_md5();
        case DigestAlgorithm::Sha1: return EVP_sha1();
        case DigestAlgorithm::Sha256: return EVP_sha256();
    }
    // Reached only for a value outside the three enumerators, such as one cast from an integer.
    return EVP_sha1();
}
}  // namespace

std::string HashUtilities::Md5Hash(std::string_view data, std::string_view salt) {
    return Hash(data, salt, DigestAlgorithm::Md5);
}

std::string HashUtilities::Sha1Hash(std::string_view data, std::string_view salt) {
    return Hash(data, salt, DigestAlgorithm::Sha1);
}

std::string HashUtilities::Hash(std::string_view data, std::string_view salt, DigestAlgorithm algorithm) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The chain stops at the first failing step, so nothing is fed to a null or uninitialised
    // context.
    if (!context || EVP_DigestInit_ex(context.get(), Digest(algorithm), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
        (!salt.empty() && EVP_DigestUpdate(context.get(), salt.data(), salt.size()) != 1) ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("digest failed");
    // Only the first length bytes are set: 16 for MD5, 20 for SHA-1 and 32 for SHA-256.
    return loom::Crypto::Hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string HashUtilities::SHA256HMAC(std::string_view textData, std::string_view key) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(textData.data()),
              textData.size(), mac, &length))
        throw std::runtime_error("HMAC failed");
    return loom::Crypto::Base64(std::string_view(reinterpret_cast<const char*>(mac), length));
}

}  // namespace Modules::General::HelperClasses
