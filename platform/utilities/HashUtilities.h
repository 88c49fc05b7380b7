#pragma once

#include <string>
#include <string_view>

namespace Modules::General::HelperClasses {

enum class DigestAlgorithm { Md5, Sha1, Sha256 };

// Salted digests as lower-case hexadecimal, over OpenSSL's EVP interface. A salt that is not empty is
// appended (as UTF-8 bytes) to the input bytes before hashing; text is taken as its UTF-8 bytes.
class HashUtilities {
public:
    HashUtilities() = delete;

    static std::string Md5Hash(std::string_view data, std::string_view salt = {});
    static std::string Sha1Hash(std::string_view data, std::string_view salt = {});
    static std::string Hash(std::string_view data, std::string_view salt, DigestAlgorithm algorithm);
    // HMAC-SHA256 of textData keyed with key, in standard Base64.
    static std::string SHA256HMAC(std::string_view textData, std::string_view key);
};

}  // namespace Modules::General::HelperClasses
