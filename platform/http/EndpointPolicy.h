#pragma once

#include <string>

namespace Http {

// Whether a configured base URL may be asked at all: https://<host>..., or plain http:// only to this
// machine (127.0.0.1, [::1] or localhost). Remote configuration and lookups go nowhere else.
bool IsAllowedEndpoint(const std::string& endpoint);

}  // namespace Http
