/*
 * Sends GET, POST and file download requests through the engine's web requests and turns the
 * replies into response objects. The client resolves the URL and creates a request that keeps the
 * client alive; its SendAsync builds the final URL, picks the headers for that origin and awaits
 * SendWebRequestAsync. HTTP error codes and network failures come back as response codes, while
 * cancellation, a refused header and a file that cannot be stored end in exceptions. The header
 * map is one shared object, so a change made through one request reaches the others.
 */
#include "platform/http/EngineHttpClient.h"

#include "core/system/Exceptions.h"
#include "engine/os/Files.h"
#include "engine/os/Log.h"

#include <filesystem>
#include <system_error>

namespace Http {

using Modules::General::ArgumentException;
using Modules::General::OperationCanceledException;
using Modules::General::TaskCompletionSource;

namespace {

std::string TrimTrailingSlashes(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

// Used for clean-up, where the file may never have been created; the error code overload keeps a
// failed removal from throwing.
void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

// ---- client ----

EngineHttpClient::EngineHttpClient(std::string endpoint)
    : endpoint_(TrimTrailingSlashes(std::move(endpoint))),
      origin_(loom::WebRequest::OriginOf(endpoint_)),
      headers_(std::make_shared<HeaderMap>()) {}

// The constructor is private, which rules out std::make_shared. Clients must be owned by a
// shared_ptr because each request they make calls shared_from_this.
std::shared_ptr<EngineHttpClient> EngineHttpClient::Create(std::string endpoint) {
    return std::shared_ptr<EngineHttpClient>(new EngineHttpClient(std::move(endpoint)));
}

std::pair<std::string, bool> EngineHttpClient::GetCompleteUrl(const std::string& url) const {
    if (!url.empty() && url.front() == '/') return {endpoint_ + url, true};
    return {url, false};
}

// An empty origin matches nothing; otherwise an endpoint without an origin would match any URL
// that also lacks one.
bool EngineHttpClient::IsOwnOrigin(const std::string& url) const {
    return !origin_.empty() && loom::WebRequest::OriginOf(url) == origin_;
}

std::shared_ptr<IHttpGetRequest> EngineHttpClient::Get(const std::string& url) {
    return std::make_shared<HttpGetRequest>(shared_from_this(), GetCompleteUrl(url).first);
}

std::shared_ptr<IHttpPostRequest> EngineHttpClient::Post(const std::string& url, std::string postData) {
    return std::make_shared<HttpPostRequest>(shared_from_this(), GetCompleteUrl(url).first, std::move(postData));
}

std::shared_ptr<IHttpDownloadFileRequest> EngineHttpClient::DownloadFile(const std::string& url, std::string outputPath) {
    return std::make_shared<HttpDownloadFileRequest>(shared_from_this(), GetCompleteUrl(url).first,
                                                     std::move(outputPath));
}

Task<std::int32_t> EngineHttpClient::SendWebRequestAsync(std::shared_ptr<loom::WebRequest> request,
                                                         std::shared_ptr<HeaderMap> headers,
                                                         CancellationToken token) {
    if (headers) {
        for (const auto& [name, value] : *headers)
            if (!request->SetRequestHeader(name, value))
                throw ArgumentException("The header '" + name + "' holds a character a header may not hold.",
                                        "headers");
    }
    // A token cancelled beforehand ends the call here, before anything is sent.
    token.ThrowIfCancellationRequested();
    TaskCompletionSource<bool> done;
    // Registered before Send, so there is no moment in which the request runs and cannot be
    // cancelled. The callback holds its own references to the request and the completion source.
    auto registration = token.Register([request, done] {
        request->Abort();
        done.TrySetCanceled();
    });
    request->Send([done] { done.TrySetResult(true); });
    co_await done.GetTask();
    // The request has completed, so a later cancellation of the token must no longer abort it.
    registration.Dispose();
    // A network failure is logged but not thrown; the caller sees it in the returned code. Of the
    // URL only the origin is written to the log.
    if (request->IsNetworkError()) {
        loom::Log::Error("Network exception");
        loom::Log::Info("Http: " + request->Error() + " (" + loom::WebRequest::OriginOf(request->Url()) + ")");
    }
    co_return static_cast<std::int32_t>(request->ResponseCode());
}

HeaderMap EngineHttpClient::GetResponseHeaders(const loom::WebRequest& request) {
    HeaderMap headers = request.ResponseHeaders();
    auto it = headers.find("ETag");
    if (it != headers.end()) {
        std::string& tag = it->second;
        // Turns "abc" with its quotes into abc. A weak tag such as W/"abc" does not begin with a
        // quote and stays whole, and the length check keeps a lone quote from counting as a pair.
        if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"') tag = tag.substr(1, tag.size() - 2);
    }
    return headers;
}

// ---- requests ----

EngineHttpClient::HttpRequestBase::HttpRequestBase(std::shared_ptr<EngineHttpClient> client, std::string requestUrl)
    : httpClient(std::move(client)), headers(httpClient->Headers()), url(std::move(requestUrl)) {}

// Each pair is written with a trailing '&' and the last one is then dropped: a=1 and b=2 give
// "?a=1&b=2". The early return for no parameters avoids a bare '?'.
std::string EngineHttpClient::HttpRequestBase::BuildUrl() const {
    if (parameters.empty()) return url;
    std::string full = url + "?";
    for (const auto& [key, value] : parameters)
        full += loom::WebRequest::EncodeQueryComponent(key) + "=" + loom::WebRequest::EncodeQueryComponent(value) + "&";
    full.pop_back();
    return full;
}

// Returns the shared map itself, not a copy. Null tells SendWebRequestAsync to set no headers.
std::shared_ptr<HeaderMap> EngineHttpClient::HttpRequestBase::HeadersFor(const std::string& target) const {
    if (httpClient->IsOwnOrigin(target)) return headers;
    if (headers && !headers->empty())
        loom::Log::Debug("Http: the client's headers stay home; " + loom::WebRequest::OriginOf(target) +
                         " is another origin");
    return nullptr;
}

std::shared_ptr<HeaderMap> EngineHttpClient::HttpGetRequest::Headers() { return headers; }
std::shared_ptr<HeaderMap> EngineHttpClient::HttpPostRequest::Headers() { return headers; }
std::shared_ptr<HeaderMap> EngineHttpClient::HttpDownloadFileRequest::Headers() { return headers; }

Task<std::shared_ptr<IHttpGetResponse>> EngineHttpClient::HttpGetRequest::SendAsync(CancellationToken token) {
    // Built once, so the URL that is sent and the URL whose origin decides the headers are the
    // same.
    const std::string target = BuildUrl();
    auto request = loom::WebRequest::Get(target);
    const std::int32_t code = co_await SendWebRequestAsync(request, HeadersFor(target), std::move(token));
    co_return std::make_shared<HttpGetResponse>(code, GetResponseHeaders(*request), request->Text());
}

EngineHttpClient::HttpPostRequest::HttpPostRequest(std::shared_ptr<EngineHttpClient> client, std::string requestUrl,
                                                   std::string postData)
    : HttpRequestBase(std::move(client), std::move(requestUrl)), postData_(std::move(postData)) {}

Task<std::shared_ptr<IHttpPostResponse>> EngineHttpClient::HttpPostRequest::SendAsync(CancellationToken token) {
    const std::string target = BuildUrl();
    auto sent = HeadersFor(target);
    std::string contentType = "application/json";
    if (sent) {
        // Read from the headers that will really be sent, so a request to another origin keeps the
        // JSON default even when the client's map names a type.
        auto it = sent->find("Content-Type");
        if (it != sent->end()) contentType = it->second;
    }
    auto request = loom::WebRequest::Post(target, postData_, contentType);
    const std::int32_t code = co_await SendWebRequestAsync(request, sent, std::move(token));
    co_return std::make_shared<HttpPostResponse>(code, GetResponseHeaders(*request), request->Text());
}

EngineHttpClient::HttpDownloadFileRequest::HttpDownloadFileRequest(std::shared_ptr<EngineHttpClient> client,
                                                                   std::string requestUrl, std::string outputPath)
    : HttpRequestBase(std::move(client), std::move(requestUrl)), outputPath_(std::move(outputPath)) {}

// The body goes to the partial file, and the target path is touched only by the final rename. Each
// way out either moves the partial file or tries to remove it.
Task<std::shared_ptr<IHttpDownloadFileResponse>> EngineHttpClient::HttpDownloadFileRequest::SendAsync(
    CancellationToken token) {
    const std::string target = BuildUrl();
    const std::string outputPath = outputPath_;  // the request may be gone when the reply comes
    const std::string partial = PartialPath(outputPath);
    auto request = loom::WebRequest::Download(target, partial);
    std::int32_t code = 0;
    try {
        code = co_await SendWebRequestAsync(request, HeadersFor(target), std::move(token));
    } catch (...) {
        // The transfer is stopped before its file is removed. A refused header also arrives here,
        // although nothing was sent.
        request->Abort();
        RemoveQuietly(partial);
        throw;
    }
    HeaderMap replyHeaders = GetResponseHeaders(*request);
    if (code >= 200 && code < 300) {
        std::error_code error;
        // The partial file lies beside the target, so this is a rename within one directory, and
        // it replaces an older file of that name.
        std::filesystem::rename(partial, outputPath, error);
        if (error) {
            RemoveQuietly(partial);
            loom::Log::Error("Http: cannot put the download in place of '" + outputPath + "': " + error.message());
            throw Modules::General::InvalidOperationException("Failed to store the download at '" + outputPath + "'.");
        }
    } else {
        // Covers replies such as 304 or 404 and network failures. The caller still gets a response
        // and must check its code before using the path.
        RemoveQuietly(partial);
    }
    co_return std::make_shared<HttpDownloadFileResponse>(code, std::move(replyHeaders), outputPath);
}

}  // namespace Http
