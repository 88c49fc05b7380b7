#pragma once

#include "platform/http/HttpContracts.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Http {

namespace detail {
template <class Interface>
class BodyResponse;
}

// The HTTP client over the engine's web requests, made for one base URL. Its header map is shared by
// every request it makes: a header set through any request stays on the client. The map goes only to
// the client's own origin; a request to an absolute URL of another origin is sent without it.
class EngineHttpClient : public IHttpClient, public std::enable_shared_from_this<EngineHttpClient> {
public:
    static std::shared_ptr<EngineHttpClient> Create(std::string endpoint);

    // The base URL without its trailing '/'.
    const std::string& Endpoint() const { return endpoint_; }

    std::shared_ptr<HeaderMap> Headers() override { return headers_; }
    std::shared_ptr<IHttpGetRequest> Get(const std::string& url) override;
    std::shared_ptr<IHttpPostRequest> Post(const std::string& url, std::string postData) override;
    std::shared_ptr<IHttpDownloadFileRequest> DownloadFile(const std::string& url, std::string outputPath) override;

    // A url starting with '/' is appended to Endpoint (flag true); anything else is kept (flag false).
    std::pair<std::string, bool> GetCompleteUrl(const std::string& url) const;
    // Whether `url` lies on Endpoint's origin (scheme, host and port).
    bool IsOwnOrigin(const std::string& url) const;

    // Sets the headers on `request` (refusing CR, LF or NUL with an ArgumentException), sends it and
    // resumes on the main thread when it completes; the code, 0 for a network failure (logged as
    // "Network exception"). Cancelling `token` aborts the request and ends the task cancelled.
    static Task<std::int32_t> SendWebRequestAsync(std::shared_ptr<loom::WebRequest> request,
                                                  std::shared_ptr<HeaderMap> headers, CancellationToken token);
    // The reply's headers, "ETag" with one matching pair of surrounding quotes removed.
    static HeaderMap GetResponseHeaders(const loom::WebRequest& request);

    class HttpRequestBase;
    class HttpGetRequest;
    class HttpPostRequest;
    class HttpDownloadFileRequest;
    using HttpGetResponse = detail::BodyResponse<IHttpGetResponse>;
    using HttpPostResponse = detail::BodyResponse<IHttpPostResponse>;
    class HttpDownloadFileResponse;

private:
    explicit EngineHttpClient(std::string endpoint);

    std::string endpoint_;
    std::string origin_;
    std::shared_ptr<HeaderMap> headers_;
};

// What the three request kinds share: the client, its header map, the parameters and the URL.
class EngineHttpClient::HttpRequestBase {
public:
    HttpRequestBase(std::shared_ptr<EngineHttpClient> client, std::string url);
    virtual ~HttpRequestBase() = default;

    // The URL with the parameters as a query, keys and values percent-encoded.
    std::string BuildUrl() const;

protected:
    // The header map to send to `url`: the client's for its own origin, none for another.
    std::shared_ptr<HeaderMap> HeadersFor(const std::string& url) const;

    std::shared_ptr<EngineHttpClient> httpClient;
    std::shared_ptr<HeaderMap> headers;
    ParameterMap parameters;
    std::string url;
};

class EngineHttpClient::HttpGetRequest final : public IHttpGetRequest, public HttpRequestBase {
public:
    using HttpRequestBase::HttpRequestBase;
    std::shared_ptr<IHttpClient> HttpClient() const override { return httpClient; }
    std::shared_ptr<HeaderMap> Headers() override;
    ParameterMap& Parameters() override { return parameters; }
    const std::string& Url() const override { return url; }
    Task<std::shared_ptr<IHttpGetResponse>> SendAsync(CancellationToken token) override;
};

class EngineHttpClient::HttpPostRequest final : public IHttpPostRequest, public HttpRequestBase {
public:
    HttpPostRequest(std::shared_ptr<EngineHttpClient> client, std::string url, std::string postData = {});
    std::shared_ptr<IHttpClient> HttpClient() const override { return httpClient; }
    std::shared_ptr<HeaderMap> Headers() override;
    ParameterMap& Parameters() override { return parameters; }
    const std::string& Url() const override { return url; }
    const std::string& PostData() const override { return postData_; }
    void SetPostData(std::string postData) override { postData_ = std::move(postData); }
    Task<std::shared_ptr<IHttpPostResponse>> SendAsync(CancellationToken token) override;

private:
    std::string postData_;
};

// A download writes to a sibling temporary file ("<OutputPath>.part") and puts it in place of
// OutputPath only on a 2xx reply; on any other outcome the target is left as it was and the partial
// file removed.
class EngineHttpClient::HttpDownloadFileRequest final : public IHttpDownloadFileRequest, public HttpRequestBase {
public:
    HttpDownloadFileRequest(std::shared_ptr<EngineHttpClient> client, std::string url, std::string outputPath);
    std::shared_ptr<IHttpClient> HttpClient() const override { return httpClient; }
    std::shared_ptr<HeaderMap> Headers() override;
    ParameterMap& Parameters() override { return parameters; }
    const std::string& Url() const override { return url; }
    const std::string& OutputPath() const override { return outputPath_; }
    Task<std::shared_ptr<IHttpDownloadFileResponse>> SendAsync(CancellationToken token) override;

    static std::string PartialPath(const std::string& outputPath) { return outputPath + ".part"; }

private:
    std::string outputPath_;
};

namespace detail {
// Code, headers and the entity tag read from them (its quotes already removed), fixed at construction.
template <class Interface>
class ResponseBase : public Interface {
public:
    ResponseBase(std::int32_t code, HeaderMap headers) : code_(code), headers_(std::move(headers)) {
        auto it = headers_.find("ETag");
        if (it != headers_.end()) eTag_ = it->second;
    }
    const std::optional<std::string>& ETag() const override { return eTag_; }
    std::int32_t ResponseCode() const override { return code_; }
    const HeaderMap& Headers() const override { return headers_; }

private:
    std::int32_t code_;
    HeaderMap headers_;
    std::optional<std::string> eTag_;
};

// A GET or POST reply: the body, none when the transport kept none.
template <class Interface>
class BodyResponse final : public ResponseBase<Interface> {
public:
    BodyResponse(std::int32_t code, HeaderMap headers, std::optional<std::string> body)
        : ResponseBase<Interface>(code, std::move(headers)), body_(std::move(body)) {}
    const std::optional<std::string>& Body() const override { return body_; }

private:
    std::optional<std::string> body_;
};
}  // namespace detail

// OutputPath is always the request's, whether or not the file was kept.
class EngineHttpClient::HttpDownloadFileResponse final : public detail::ResponseBase<IHttpDownloadFileResponse> {
public:
    HttpDownloadFileResponse(std::int32_t code, HeaderMap headers, std::string outputPath)
        : ResponseBase(code, std::move(headers)), outputPath_(std::move(outputPath)) {}
    const std::string& OutputPath() const override { return outputPath_; }

private:
    std::string outputPath_;
};

}  // namespace Http
