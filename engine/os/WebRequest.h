#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

class MainThreadQueue;

// Header names compare without regard to case, as HTTP names do.
struct HeaderNameLess {
    bool operator()(std::string_view a, std::string_view b) const;
    using is_transparent = void;
};
using HeaderMap = std::map<std::string, std::string, HeaderNameLess>;

// Limits every transfer keeps; a transfer past one ends with code 0 and the network-error flag.
struct WebTransportLimits {
    std::int64_t connectTimeoutMs = 10'000;          // no connection after this long
    std::int64_t stallTimeoutMs = 30'000;            // no byte in either direction for this long
    std::size_t maxBodyBytes = std::size_t{16} << 20;  // a reply body kept in memory
    std::size_t maxDownloadBytes = std::size_t{1} << 30;  // a reply body written to a file
};

// One HTTP request on the engine's transport thread (libcurl's multi interface). Made and read on one
// thread; Send hands it to the transport, Abort may come from any thread. Only http and https are
// spoken (https to any host, plain http to loopback only), redirects are answered as they are, and TLS
// peers are always verified. A request that is refused before it is sent completes at once, with
// code 0, the network-error flag and the reason in Error().
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Method { Get, Post };

    static std::shared_ptr<WebRequest> Get(std::string url);
    // `body` is sent raw with `contentType`.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
    // GET whose reply body goes to `file` (created or truncated) instead of memory.
    static std::shared_ptr<WebRequest> Download(std::string url, std::filesystem::path file);
    // A read of a packaged file through a "file:" URL (the splash); no other request may use "file".
    static std::shared_ptr<WebRequest> ReadPackagedFile(std::string fileUrl);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return url_; }
    Method GetMethod() const { return method_; }

    // False (and nothing set) for a name or value holding CR, LF or NUL, or an empty or odd name.
    bool SetRequestHeader(const std::string& name, const std::string& value);
    const HeaderMap& RequestHeaders() const { return requestHeaders_; }
    // Replaces the body and its content type (POST only).
    void SetUploadBody(std::string body, std::string contentType);
    const std::string& UploadBody() const { return body_; }
    const std::string& UploadContentType() const { return contentType_; }

    // `onDone` runs once on the main thread (through `queue`, the shared queue when null) after the
    // request completed; never after Abort.
    void Send(std::function<void()> onDone = {}, MainThreadQueue* queue = nullptr);
    bool IsSent() const { return sent_; }
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Stops the transfer (from any thread); the request then reads as done with code 0 and "Aborted".
    void Abort();
    bool IsAborted() const { return aborted_.load(); }

    // After done: the HTTP status; 0 when no reply came (network error, refusal, abort).
    long ResponseCode() const;
    bool IsNetworkError() const;
    std::string Error() const;
    HeaderMap ResponseHeaders() const;
    // The reply body kept in memory (none for downloads and for requests without a reply).
    std::optional<std::string> Text() const;
    const std::filesystem::path& DownloadFile() const { return file_; }

    // The limits of transfers started from now on (tests shorten them).
    static void SetLimits(const WebTransportLimits& limits);
    static WebTransportLimits Limits();

    // Why `url` may not be sent, or empty when it may: the scheme must be http or https (file only
    // for packaged reads), plain http only to 127.0.0.0/8, ::1 or localhost, and no control
    // characters or spaces may stand in it.
    static std::string CheckUrl(std::string_view url, bool allowFile = false);
    // "scheme://host:port" of an absolute URL (lower case, the scheme's default port filled in), or
    // empty when the URL has none.
    static std::string OriginOf(std::string_view url);
    // Whether `url` is a plain http URL to this machine (a 127.x.x.x or ::1 address, or localhost).
    static bool IsLoopbackHttpUrl(std::string_view url);
    // Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
    static std::string EncodeQueryComponent(std::string_view text);

private:
    friend class WebTransport;
    WebRequest(Method method, std::string url);
    void Complete(long code, bool networkError, std::string error);

    Method method_;
    std::string url_;
    HeaderMap requestHeaders_;
    std::string body_;
    std::string contentType_;
    std::filesystem::path file_;
    bool allowFile_ = false;
    bool sent_ = false;

    // Written by the transport thread until done_ is set, read by the owner after.
    mutable std::mutex mutex_;
    long code_ = 0;
    bool networkError_ = false;
    std::string error_;
    HeaderMap responseHeaders_;
    std::optional<std::string> text_;
    std::function<void()> onDone_;
    MainThreadQueue* queue_ = nullptr;
    std::atomic<bool> done_{false};
    std::atomic<bool> aborted_{false};
};

}  // namespace loom
