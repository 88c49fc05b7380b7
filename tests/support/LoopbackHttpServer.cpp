/*
 * Runs a scripted HTTP server and a raw TCP responder on the loopback address, each on a
 * background thread, so that client code can be tested against real sockets. The HTTP side sends
 * the requests it serves through one entry point, which records the request, wakes waiters, looks
 * up the route for the path and runs it. The scripting methods all end in storing a function in
 * that route table, which may change while the server runs. One mutex and one condition variable
 * are shared by the recording, the stalled replies and the waiting test. The raw side bypasses
 * HTTP handling and writes its bytes unchanged.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <stdexcept>

namespace loom::testing {

namespace {
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// The map orders its keys with case, so find() would miss other spellings and the lookup scans
// instead. If a name occurs in two spellings, map order decides: "X-Id" is met before "x-id". An
// empty result can also mean a header with an empty value; HasHeader tells the two apart.
std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return true;
    return false;
}

struct LoopbackHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::promise<void> finished;
    // Must stay declared after the promise, because members are initialized in declaration order
    // and this one reads it.
    std::future<void> finishedFuture = finished.get_future();
    // Guards routes, requests and released. Route functions must be called without it, since Stall
    // locks it itself.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::string, std::function<void(const RecordedRequest&, httplib::Response&)>> routes;
    std::vector<RecordedRequest> requests;
    bool released = false;
    // Atomic because the streaming replies read it between chunks without taking the mutex.
    std::atomic<bool> stopping{false};

    // Runs on the HTTP library's worker threads, possibly several at once. The request is recorded
    // before its route runs, so WaitForCount can see a request that is still stalled.
    void Handle(const httplib::Request& request, httplib::Response& response) {
        RecordedRequest record;
        record.method = request.method;
        record.path = request.path;
        record.target = request.target;
        for (const auto& [key, value] : request.headers) record.headers.emplace(key, value);
        record.body = request.body;
        // A copy of the route is taken under the lock and called after it is released. Calling it
        // inside would deadlock with Stall, and the copy stays valid if a test replaces the route
        // meanwhile.
        std::function<void(const RecordedRequest&, httplib::Response&)> route;
        {
            std::lock_guard lock(mutex);
            requests.push_back(record);
            // The lookup uses the path without its query, so one route answers "/a?x=1" and
            // "/a?x=2" alike.
            auto it = routes.find(request.path);
            if (it != routes.end()) route = it->second;
        }
        // Wakes every waiter, as stalled handlers and WaitForCount share this condition variable
        // and a single wake-up could reach the wrong one.
        changed.notify_all();
        if (!route) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        route(record, response);
    }

    // Replaces an earlier route for the same path; a request already being answered keeps the copy
    // it took.
    void Set(const std::string& path, std::function<void(const RecordedRequest&, httplib::Response&)> route) {
        std::lock_guard lock(mutex);
        routes[path] = std::move(route);
    }
};

LoopbackHttpServer::LoopbackHttpServer(bool keepAlive) : impl_(std::make_unique<Impl>()) {
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        impl_->Handle(request, response);
    };
    auto& server = impl_->server;
    server.set_tcp_nodelay(true);
    if (keepAlive) server.set_keep_alive_timeout(1);
    else server.set_keep_alive_max_count(1);
    // Catch-all patterns leave the routing to Handle, so routes can be added after the server has
    // started. A method not registered here, such as PATCH, does not reach Handle and is not
    // recorded.
    server.Get(".*", handle);
    server.Post(".*", handle);
    server.Put(".*", handle);
    server.Delete(".*", handle);
    // Binding happens before the thread starts, so the port is known when the constructor returns,
    // and a failed bind throws while there is no thread to join.
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LoopbackHttpServer: cannot bind 127.0.0.1");
    // Captures the Impl pointer rather than this, because the thread may outlive the outer object
    // when the destructor has to detach it.
    impl_->thread = std::thread([impl = impl_.get()] {
        impl->server.listen_after_bind();
        impl->finished.set_value();
    });
    // Stopping before the listen loop runs would leave the loop running: wait (bounded) for it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl_->server.is_running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag and the release come before stop(), so that streaming and stalled handlers can
    // return; the listen loop ends only after its handlers have.
    impl_->stopping = true;
    ReleaseStalls();
    impl_->server.stop();
    // A thread has no timed join, so the future set at the end of the thread supplies the time
    // limit. On timeout the Impl is deliberately leaked, as the detached thread still uses it.
    if (impl_->finishedFuture.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        impl_->thread.join();
    } else {
        impl_->thread.detach();  // a handler that never returned; leave it rather than hang the test
        (void)impl_.release();
    }
}

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Adapts a handler that returns a plain Reply to the library's response object. Handlers may run
// concurrently, so any state they share needs its own lock.
void LoopbackHttpServer::Route(const std::string& path, Handler handler) {
    impl_->Set(path, [handler = std::move(handler)](const RecordedRequest& request, httplib::Response& response) {
        Reply reply = handler(request);
        response.status = reply.status;
        for (const auto& [key, value] : reply.headers) response.set_header(key, value);
        // An empty 304 gets neither content nor content type; other statuses get a content type
        // even when the body is empty.
        if (!reply.body.empty() || reply.status != 304) response.set_content(reply.body, reply.contentType);
    });
}

void LoopbackHttpServer::Respond(const std::string& path, int status, std::string body,
                                 std::map<std::string, std::string> headers) {
    Reply reply{status, std::move(body), std::move(headers)};
    Route(path, [reply](const RecordedRequest&) { return reply; });
}

void LoopbackHttpServer::RespondSequence(const std::string& path, std::vector<Reply> replies) {
    // The counter and its mutex are held by shared_ptr because Handle copies the route for each
    // request; a counter stored by value would start at 0 in every copy.
    auto next = std::make_shared<std::size_t>(0);
    auto mutex = std::make_shared<std::mutex>();
    Route(path, [replies = std::move(replies), next, mutex](const RecordedRequest&) {
        std::lock_guard lock(*mutex);
        // Needs at least one reply. With three, successive requests get indices 0, 1, 2, 2 and so
        // on.
        const std::size_t index = std::min(*next, replies.size() - 1);
        ++*next;
        return replies[index];
    });
}

void LoopbackHttpServer::EchoETag(const std::string& path, const std::string& tag, std::string body) {
    Route(path, [tag, body = std::move(body)](const RecordedRequest& request) {
        const std::string quoted = "\"" + tag + "\"";
        // The tag matches with or without quotes: for tag v1, both "v1" in quotes and bare v1 give
        // 304. The comparison is exact, so a list of tags or a weak tag gets the full 200 reply.
        const std::string asked = request.Header("If-None-Match");
        if (asked == quoted || asked == tag) return Reply{304, {}, {{"ETag", quoted}}};
        return Reply{200, body, {{"ETag", quoted}}};
    });
}

void LoopbackHttpServer::Stall(const std::string& path) {
    impl_->Set(path, [impl = impl_.get()](const RecordedRequest&, httplib::Response& response) {
        std::unique_lock lock(impl->mutex);
        // The wait gives up the mutex, so other requests are still recorded meanwhile. After 30
        // seconds it answers 200 even if nothing released it.
        impl->changed.wait_for(lock, std::chrono::seconds(30), [impl] { return impl->released || impl->stopping; });
        response.status = 200;
        response.set_content("released", "text/plain");
    });
}

void LoopbackHttpServer::ReleaseStalls() {
    {
        std::lock_guard lock(impl_->mutex);
        // Stays set for the life of the server, so requests to a stalled path after this are
        // answered at once.
        impl_->released = true;
    }
    impl_->changed.notify_all();
}

void LoopbackHttpServer::DropMidBody(const std::string& path, std::size_t declared, std::size_t sent) {
    impl_->Set(path, [declared, sent](const RecordedRequest&, httplib::Response& response) {
        response.status = 200;
        // The library calls the provider again until the declared length is reached. With declared
        // 100 and sent 40, the first call writes 40 bytes and the second, at offset 40, returns
        // false, which leaves the client 60 bytes short. The drop needs sent to be below declared.
        response.set_content_provider(declared, "application/octet-stream",
                                      [sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          if (offset >= sent) return false;  // drop the connection
                                          const std::string part(sent - offset, 'p');
                                          sink.write(part.data(), part.size());
                                          return true;
                                      });
    });
}

void LoopbackHttpServer::Drip(const std::string& path, std::size_t bytes, std::size_t chunk,
                              std::chrono::milliseconds interval) {
    impl_->Set(path, [bytes, chunk, interval, impl = impl_.get()](const RecordedRequest&, httplib::Response& response) {
        response.status = 200;
        response.set_content_provider(bytes, "application/octet-stream",
                                      [bytes, chunk, interval, impl](std::size_t offset, std::size_t,
                                                                     httplib::DataSink& sink) {
                                          if (impl->stopping) return false;
                                          // The first piece goes out without delay. For 10 bytes
                                          // in chunks of 4, the pieces are 4, 4 and 2, with a
                                          // pause before the second and third.
                                          if (offset > 0) std::this_thread::sleep_for(interval);
                                          const std::string part(std::min(chunk, bytes - offset), 'd');
                                          sink.write(part.data(), part.size());
                                          return true;
                                      });
    });
}

void LoopbackHttpServer::Huge(const std::string& path, std::size_t bytes) {
    impl_->Set(path, [bytes, impl = impl_.get()](const RecordedRequest&, httplib::Response& response) {
        response.status = 200;
        response.set_content_provider(bytes, "application/octet-stream",
                                      [bytes, impl](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          if (impl->stopping) return false;
                                          // Pieces of at most 64 KiB keep the whole body out of
                                          // memory: 100000 bytes go out as 65536 and then 34464.
                                          const std::string part(std::min<std::size_t>(64 * 1024, bytes - offset), 'x');
                                          return sink.write(part.data(), part.size());
                                      });
    });
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::size_t LoopbackHttpServer::Count(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    std::size_t count = 0;
    for (const auto& request : impl_->requests) count += request.path == path ? 1 : 0;
    return count;
}

bool LoopbackHttpServer::WaitForCount(const std::string& path, std::size_t count,
                                      std::chrono::milliseconds limit) const {
    std::unique_lock lock(impl_->mutex);
    // The condition is checked before waiting, so requests that arrived earlier count too. The
    // result is false if the limit passes first.
    return impl_->changed.wait_for(lock, limit, [&] {
        std::size_t seen = 0;
        for (const auto& request : impl_->requests) seen += request.path == path ? 1 : 0;
        return seen >= count;
    });
}

// ---- raw responder ----

RawTcpResponder::RawTcpResponder(std::string rawReply) : reply_(std::move(rawReply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0)
        throw std::runtime_error("RawTcpResponder: cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // Polling for 50 ms instead of blocking in accept lets the loop notice the stop flag.
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            std::string head;
            char buffer[1024];
            // The head may arrive in several parts, so they are collected until the blank line. A
            // silent client is given up on after 100 rounds of 50 ms, about 5 seconds, and still
            // gets the reply. Connections are served one at a time.
            for (int rounds = 0; rounds < 100 && head.find("\r\n\r\n") == std::string::npos; ++rounds) {
                pollfd readable{connection, POLLIN, 0};
                if (::poll(&readable, 1, 50) <= 0) continue;
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, static_cast<std::size_t>(n));
            }
            (void)::send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ::shutdown(connection, SHUT_RDWR);
            ::close(connection);
        }
    });
}

RawTcpResponder::~RawTcpResponder() {
    stopping_ = true;
    // Joined before the listener is closed, since the thread still polls that descriptor.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string RawTcpResponder::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace loom::testing
