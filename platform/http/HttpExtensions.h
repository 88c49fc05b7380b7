#pragma once

#include "platform/http/HttpContracts.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Http {

// Header and parameter helpers of clients, requests and responses. Keys and values holding CR, LF or
// NUL are refused with an ArgumentException, so nothing can split a header line.
namespace HttpClientExtensions {
std::optional<std::string> GetHeader(IHttpClient& client, const std::string& key);
void SetHeader(IHttpClient& client, const std::string& key, const std::string& value);
// "Authorization" = "Basic " + token.
void SetBasicAuthorizationToken(IHttpClient& client, const std::string& token);
}  // namespace HttpClientExtensions

namespace HttpRequestExtensions {
// An absent key fails with ArgumentNullException naming "key".
template <class R>
std::optional<std::string> GetHeader(R& request, const std::optional<std::string>& key);
template <class R>
std::shared_ptr<R> SetHeader(std::shared_ptr<R> request, const std::optional<std::string>& key,
                             const std::optional<std::string>& value);
template <class R>
std::optional<std::string> GetParameter(R& request, const std::optional<std::string>& key);
template <class R>
std::shared_ptr<R> SetParameter(std::shared_ptr<R> request, const std::optional<std::string>& key,
                                const std::optional<std::string>& value);
template <class R>
std::shared_ptr<R> SetParameter(std::shared_ptr<R> request, const std::optional<std::string>& key, std::int32_t value);
// Copies the client's non-empty "Authorization" header into the request's headers.
template <class R>
std::shared_ptr<R> UseAuthorizationHeader(std::shared_ptr<R> request);
}  // namespace HttpRequestExtensions

namespace HttpGetRequestExtensions {
// "If-None-Match" = the tag in double quotes (a weak tag, W/"...", as it is); no tag gives "".
std::shared_ptr<IHttpGetRequest> IfNonMatch(std::shared_ptr<IHttpGetRequest> request,
                                            const std::optional<std::string>& eTag);
}  // namespace HttpGetRequestExtensions

namespace HttpDownloadFileRequestExtensions {
// "If-None-Match" = the tag as given; no tag sets nothing.
std::shared_ptr<IHttpDownloadFileRequest> IfNonMatch(std::shared_ptr<IHttpDownloadFileRequest> request,
                                                     const std::optional<std::string>& eTag);
}  // namespace HttpDownloadFileRequestExtensions

namespace HttpResponseExtensions {
std::optional<std::string> GetHeader(const IHttpResponse& response, const std::string& key);
}  // namespace HttpResponseExtensions

namespace HttpOperationExtensions {
// Sends with a token that never cancels.
template <class Op>
auto SendAsync(Op& operation) {
    return operation.SendAsync(CancellationToken::None());
}
}  // namespace HttpOperationExtensions

namespace detail {
// Throws ArgumentException naming `param` when `text` holds CR, LF or NUL.
void RefuseLineBreaks(const std::string& text, const char* param);
[[noreturn]] void ThrowKeyNull();
}  // namespace detail

// ---- templates ----

namespace HttpRequestExtensions {

template <class R>
std::optional<std::string> GetHeader(R& request, const std::optional<std::string>& key) {
    if (!key) detail::ThrowKeyNull();
    auto headers = request.Headers();
    auto it = headers->find(*key);
    if (it == headers->end()) return std::nullopt;
    return it->second;
}

template <class R>
std::shared_ptr<R> SetHeader(std::shared_ptr<R> request, const std::optional<std::string>& key,
                             const std::optional<std::string>& value) {
    if (!key) detail::ThrowKeyNull();
    if (!value) return request;
    detail::RefuseLineBreaks(*key, "key");
    detail::RefuseLineBreaks(*value, "value");
    (*request->Headers())[*key] = *value;
    return request;
}

template <class R>
std::optional<std::string> GetParameter(R& request, const std::optional<std::string>& key) {
    if (!key) detail::ThrowKeyNull();
    auto& parameters = request.Parameters();
    auto it = parameters.find(*key);
    if (it == parameters.end()) return std::nullopt;
    return it->second;
}

template <class R>
std::shared_ptr<R> SetParameter(std::shared_ptr<R> request, const std::optional<std::string>& key,
                                const std::optional<std::string>& value) {
    if (!key) detail::ThrowKeyNull();
    if (!value) return request;
    request->Parameters()[*key] = *value;
    return request;
}

template <class R>
std::shared_ptr<R> SetParameter(std::shared_ptr<R> request, const std::optional<std::string>& key,
                                std::int32_t value) {
    if (!key) detail::ThrowKeyNull();
    request->Parameters()[*key] = std::to_string(value);
    return request;
}

template <class R>
std::shared_ptr<R> UseAuthorizationHeader(std::shared_ptr<R> request) {
    auto client = request->HttpClient();
    if (!client) return request;
    auto value = HttpClientExtensions::GetHeader(*client, "Authorization");
    if (value && !value->empty()) (*request->Headers())["Authorization"] = *value;
    return request;
}

}  // namespace HttpRequestExtensions

}  // namespace Http
