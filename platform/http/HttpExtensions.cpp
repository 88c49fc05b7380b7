/*
 * Reads and writes header entries for clients, requests and responses, and builds the tag header
 * of conditional requests. Client writes are screened for line breaks here; the tag helpers reach
 * the same screening through the request SetHeader template, which also skips an absent value.
 */
#include "platform/http/HttpExtensions.h"

#include "core/system/Exceptions.h"

namespace Http {

void detail::RefuseLineBreaks(const std::string& text, const char* param) {
    // The explicit length of 3 keeps the NUL in the search set; a plain literal would end there
    // and leave only CR and LF.
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw Modules::General::ArgumentException("A header may not hold CR, LF or NUL.", param);
}

void detail::ThrowKeyNull() { throw Modules::General::ArgumentNullException("key"); }

std::optional<std::string> HttpClientExtensions::GetHeader(IHttpClient& client, const std::string& key) {
    auto headers = client.Headers();
    auto it = headers->find(key);
    if (it == headers->end()) return std::nullopt;
    return it->second;
}

// Both checks come before the write, so a refused key or value leaves the map unchanged. An
// existing entry is overwritten.
void HttpClientExtensions::SetHeader(IHttpClient& client, const std::string& key, const std::string& value) {
    detail::RefuseLineBreaks(key, "key");
    detail::RefuseLineBreaks(value, "value");
    (*client.Headers())[key] = value;
}

void HttpClientExtensions::SetBasicAuthorizationToken(IHttpClient& client, const std::string& token) {
    SetHeader(client, "Authorization", "Basic " + token);
}

std::shared_ptr<IHttpGetRequest> HttpGetRequestExtensions::IfNonMatch(std::shared_ptr<IHttpGetRequest> request,
                                                                      const std::optional<std::string>& eTag) {
    std::string value = "\"\"";
    // A tag abc is sent as "abc", while W/"abc" already carries its quotes and passes unchanged.
    if (eTag) value = eTag->starts_with("W/\"") ? *eTag : "\"" + *eTag + "\"";
    return HttpRequestExtensions::SetHeader(std::move(request), std::string("If-None-Match"), value);
}

std::shared_ptr<IHttpDownloadFileRequest> HttpDownloadFileRequestExtensions::IfNonMatch(
    std::shared_ptr<IHttpDownloadFileRequest> request, const std::optional<std::string>& eTag) {
    if (!eTag) return request;
    return HttpRequestExtensions::SetHeader(std::move(request), std::string("If-None-Match"), eTag);
}

std::optional<std::string> HttpResponseExtensions::GetHeader(const IHttpResponse& response, const std::string& key) {
    const auto& headers = response.Headers();
    auto it = headers.find(key);
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

}  // namespace Http
