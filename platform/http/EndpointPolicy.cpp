#include "platform/http/EndpointPolicy.h"

#include "engine/os/WebRequest.h"

namespace Http {

bool IsAllowedEndpoint(const std::string& endpoint) {
    if (endpoint.rfind("https://", 0) == 0) return endpoint.size() > 8;
    return loom::WebRequest::IsLoopbackHttpUrl(endpoint);
}

}  // namespace Http
