#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace loom::testing {

// One request as the server saw it.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string target;  // the request target as sent: path and raw query
    std::multimap<std::string, std::string> headers;  // names as sent
    std::string body;

    // The first header of that name (compared without case), or empty.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

// An HTTP server for tests, on 127.0.0.1 only and a free port, started by the constructor and stopped
// (with a bounded wait) by the destructor. Routes are scripted per path; every request is recorded.
// Unknown paths answer 404.
class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::map<std::string, std::string> headers;
        std::string contentType = "text/plain";
    };
    using Handler = std::function<Reply(const RecordedRequest&)>;

    // Without keep-alive every reply closes its connection, so the server stops at once; with it a
    // client may keep a connection for later requests and stopping waits for that connection to idle out
    // (about a second).
    explicit LoopbackHttpServer(bool keepAlive = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    std::string Url(const std::string& path) const { return BaseUrl() + path; }

    // Any method on `path` is answered by `handler`.
    void Route(const std::string& path, Handler handler);
    // A fixed reply.
    void Respond(const std::string& path, int status, std::string body = {},
                 std::map<std::string, std::string> headers = {});
    // The replies in turn, the last one repeated.
    void RespondSequence(const std::string& path, std::vector<Reply> replies);
    // 200 with `body` and ETag "tag" in quotes; 304 when If-None-Match carries that tag.
    void EchoETag(const std::string& path, const std::string& tag, std::string body);
    // Holds the request without a byte of reply until ReleaseStalls or the server stops, then 200.
    void Stall(const std::string& path);
    void ReleaseStalls();
    // Declares `declared` bytes, sends `sent` of them and drops the connection.
    void DropMidBody(const std::string& path, std::size_t declared, std::size_t sent);
    // Sends `bytes` bytes in `chunk`-byte pieces, `interval` apart.
    void Drip(const std::string& path, std::size_t bytes, std::size_t chunk, std::chrono::milliseconds interval);
    // A body of `bytes` bytes ('x'), streamed.
    void Huge(const std::string& path, std::size_t bytes);

    std::vector<RecordedRequest> Requests() const;
    std::size_t Count(const std::string& path) const;
    // Waits (bounded) until `count` requests reached `path`.
    bool WaitForCount(const std::string& path, std::size_t count,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// A TCP listener on 127.0.0.1 that answers every connection with fixed raw bytes (odd status lines,
// broken replies) after reading the request head, then closes it.
class RawTcpResponder {
public:
    explicit RawTcpResponder(std::string rawReply);
    ~RawTcpResponder();
    RawTcpResponder(const RawTcpResponder&) = delete;
    RawTcpResponder& operator=(const RawTcpResponder&) = delete;

    std::string Url(const std::string& path = "/") const;
    int Port() const { return port_; }

private:
    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace loom::testing
