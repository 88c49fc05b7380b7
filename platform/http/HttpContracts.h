#pragma once

#include "core/system/CancellationToken.h"
#include "core/system/Task.h"
#include "engine/os/WebRequest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Http {

using Modules::General::CancellationToken;
using Modules::General::Task;

// Header names compare without regard to case; the map keeps them in that order.
using HeaderMap = loom::HeaderMap;
using ParameterMap = std::map<std::string, std::string>;

class IHttpClient;

// Anything that can be sent, and sent again, with a cancellation token; T is the response contract.
template <class T>
class IHttpOperation {
public:
    using ResponseType = T;
    virtual ~IHttpOperation() = default;
    virtual Task<std::shared_ptr<T>> SendAsync(CancellationToken token) = 0;
};

class IHttpResponse {
public:
    virtual ~IHttpResponse() = default;
    virtual std::int32_t ResponseCode() const = 0;
    virtual const HeaderMap& Headers() const = 0;
};

class IHttpGetResponse : public IHttpResponse {
public:
    virtual const std::optional<std::string>& ETag() const = 0;
    virtual const std::optional<std::string>& Body() const = 0;
};

class IHttpPostResponse : public IHttpResponse {
public:
    virtual const std::optional<std::string>& ETag() const = 0;
    virtual const std::optional<std::string>& Body() const = 0;
};

class IHttpDownloadFileResponse : public IHttpResponse {
public:
    virtual const std::optional<std::string>& ETag() const = 0;
    virtual const std::string& OutputPath() const = 0;
};

template <class T>
class IHttpRequest : public IHttpOperation<T> {
public:
    virtual std::shared_ptr<IHttpClient> HttpClient() const = 0;
    // The client's own map, shared by every request of the client.
    virtual std::shared_ptr<HeaderMap> Headers() = 0;
    virtual ParameterMap& Parameters() = 0;
    virtual const std::string& Url() const = 0;
};

class IHttpGetRequest : public IHttpRequest<IHttpGetResponse> {};

class IHttpPostRequest : public IHttpRequest<IHttpPostResponse> {
public:
    virtual const std::string& PostData() const = 0;
    virtual void SetPostData(std::string postData) = 0;
};

class IHttpDownloadFileRequest : public IHttpRequest<IHttpDownloadFileResponse> {
public:
    virtual const std::string& OutputPath() const = 0;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual std::shared_ptr<HeaderMap> Headers() = 0;
    virtual std::shared_ptr<IHttpGetRequest> Get(const std::string& url) = 0;
    virtual std::shared_ptr<IHttpPostRequest> Post(const std::string& url, std::string postData) = 0;
    virtual std::shared_ptr<IHttpDownloadFileRequest> DownloadFile(const std::string& url, std::string outputPath) = 0;
};

// Marks the wrappers (repeaters, the reachability waiter) that are operations themselves.
template <class T>
class IHttpPolicy : public IHttpOperation<T> {};

}  // namespace Http
