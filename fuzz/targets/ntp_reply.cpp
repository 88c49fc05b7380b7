// The parser of network-time replies: the first 8 bytes are the originate timestamp expected, the
// rest the reply.
#include <cstddef>
#include <cstdint>

#include "game/services/NtpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::uint64_t originate = 0;
    for (int i = 0; i < 8; ++i) originate = (originate << 8) | data[i];
    std::string reason;
    (void)Zv::NtpClient::ParseReply(data + 8, size - 8, originate, &reason);
    return 0;
}
