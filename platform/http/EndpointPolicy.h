#pragma once

#include <string>

namespace Http {

// Whether a configured base URL may be asked at all: https://<host>..., or plain http:// only to this
// machine (a 127.x.x.x or ::1 address, or localhost: the transport's own loopback rule). Remote
// configuration and lookups go nowhere else.
bool IsAllowedEndpoint(const std::string& endpoint);

}  // namespace Http
