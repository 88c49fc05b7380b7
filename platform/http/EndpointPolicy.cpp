#include "platform/http/EndpointPolicy.h"

namespace Http {

bool IsAllowedEndpoint(const std::string& endpoint) {
    if (endpoint.rfind("https://", 0) == 0) return endpoint.size() > 8;
    if (endpoint.rfind("http://", 0) != 0) return false;
    const std::string rest = endpoint.substr(7);
    for (const std::string host : {"127.0.0.1", "[::1]", "localhost"})
        if (rest.rfind(host, 0) == 0 && (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/'))
            return true;
    return false;
}

}  // namespace Http
