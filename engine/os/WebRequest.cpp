/*
 * Runs HTTP requests through libcurl on one background thread and passes their completion to the
 * main thread. Send checks the URL and queues the request; the transport thread turns it into a
 * curl transfer, drives it, stores the reply, marks the request done and posts the callback. The
 * queues and the stop flag are shared under the transport's mutex, the results under each
 * request's own. The transport reads a request's URL, headers, body and file path without a lock,
 * so they must be final before Send.
 */
#include "engine/os/WebRequest.h"

#include "engine/os/Log.h"
#include "engine/runtime/MainThreadQueue.h"

#include <curl/curl.h>

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <thread>
#include <unordered_map>

namespace loom {

// Folds ASCII letters only, so the order does not depend on the locale. "Content-Type" and
// "content-type" are each not less than the other, which makes them one key in a HeaderMap.
bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) < lower(y);
    });
}

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_limitsMutex;
WebTransportLimits g_limits;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsLoopbackHost(std::string host) {
    host = Lower(host);
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return false;
}

// A header name is an HTTP token: visible characters without separators.
bool IsTokenName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        // The upper bound refuses DEL and every byte of non-ASCII text.
        if (c <= 0x20 || c >= 0x7f) return false;
        if (std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

bool HasLineBreakOrNul(std::string_view text) {
    // The explicit length 3 keeps the NUL in the search set; without it the literal would end
    // before the NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The end also loses CR and LF, because curl passes header lines with their line ending. The
// result points into the caller's buffer and must be copied to outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

// The one transport thread: a curl multi handle polled with curl_multi_poll, woken for new requests
// and aborts. Connections are kept alive between requests to the same host.
class WebTransport {
public:
    static WebTransport& Shared() {
        static WebTransport transport;
        return transport;
    }

    void Start(std::shared_ptr<WebRequest> request) {
        {
            std::lock_guard lock(mutex_);
            starts_.push_back(std::move(request));
            EnsureThread();
        }
        // Wakes the thread after the lock is released, so it does not run straight into a held
        // mutex. A wakeup sent while the thread is not polling is kept and ends its next poll at
        // once, so no request waits out a full poll.
        curl_multi_wakeup(multi_);
    }

    void Abort(std::shared_ptr<WebRequest> request) {
        {
            std::lock_guard lock(mutex_);
            aborts_.push_back(std::move(request));
        }
        curl_multi_wakeup(multi_);
    }

    // The thread must be joined before the transfers are touched, since they are used without a
    // lock. Transfers still running are freed without completing their requests, and every easy
    // handle leaves the multi handle before that is destroyed.
    ~WebTransport() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        if (thread_.joinable()) thread_.join();
        for (auto& [easy, transfer] : transfers_) Cleanup(*transfer);
        curl_multi_cleanup(multi_);
    }

private:
    // What one transfer owns while curl runs it. It lives behind a unique_ptr because curl keeps
    // its address for the callbacks from Begin until Cleanup, while ownership moves into the map
    // and out again.
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::FILE* file = nullptr;
        std::string body;
        // A copy of the request body that lasts as long as the transfer, since curl keeps only a
        // pointer to it.
        std::string upload;
        HeaderMap replyHeaders;
        std::size_t received = 0;
        std::size_t limit = 0;
        bool overLimit = false;
        bool writeFailed = false;
        curl_off_t lastDown = 0;
        curl_off_t lastUp = 0;
        // Refreshed by the three callbacks and compared with stallMs in Run, all on the transport
        // thread.
        Clock::time_point lastActivity;
        std::int64_t stallMs = 0;
    };

    WebTransport() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }

    // Call with mutex_ held, so that two first requests cannot both create the thread. The new
    // thread's first step takes the same mutex and so waits for the caller to release it.
    void EnsureThread() {
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }

    // Returning fewer bytes than were offered makes curl fail the transfer with a write error; the
    // flags let Finish tell the reasons apart. With a limit of 16777216 bytes, a body of exactly
    // that size passes, and the chunk that would bring one byte more is dropped whole.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        t->lastActivity = Clock::now();
        if (t->received + n > t->limit) {
            t->overLimit = true;
            return 0;
        }
        t->received += n;
        if (t->file) {
            if (std::fwrite(data, 1, n, t->file) != n) {
                t->writeFailed = true;
                return 0;
            }
        } else {
            t->body.append(data, n);
        }
        return n;
    }

    // curl calls this once per complete header line. The blank line that ends the headers has no
    // colon and is skipped; a header that comes twice keeps its last value.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        t->lastActivity = Clock::now();
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            t->replyHeaders.clear();  // a new reply (after 100 Continue) starts its own headers
            return n;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return n;
        auto name = Trim(line.substr(0, colon));
        auto value = Trim(line.substr(colon + 1));
        if (!name.empty()) t->replyHeaders[std::string(name)] = std::string(value);
        return n;
    }

    // curl also calls this when nothing moves, so only a changed counter counts as activity. It is
    // what keeps a long upload from looking stalled, as no other callback sees sent bytes.
    // Returning 0 lets the transfer go on.
    static int OnProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
        auto* t = static_cast<Transfer*>(user);
        if (dlnow != t->lastDown || ulnow != t->lastUp) {
            t->lastDown = dlnow;
            t->lastUp = ulnow;
            t->lastActivity = Clock::now();
        }
        return 0;
    }

    void Begin(std::shared_ptr<WebRequest> request) {
        // The limits are copied once here, so a later SetLimits does not affect a running
        // transfer.
        const WebTransportLimits limits = WebRequest::Limits();
        auto transfer = std::make_unique<Transfer>();
        Transfer& t = *transfer;
        t.request = std::move(request);
        WebRequest& r = *t.request;
        // Tested before the file is opened, so an aborted download does not truncate an existing
        // file.
        if (r.IsDone()) return;  // aborted before the transport saw it
        t.lastActivity = Clock::now();
        t.stallMs = limits.stallTimeoutMs;
        t.limit = r.file_.empty() ? limits.maxBodyBytes : limits.maxDownloadBytes;
        if (!r.file_.empty()) {
            t.file = std::fopen(r.file_.c_str(), "wb");
            if (!t.file) {
                // No curl handle or map entry exists yet, so Finish will not see this request and
                // it has to be completed here.
                r.Complete(0, true, "Cannot write the file " + r.file_.string());
                Post(r);
                return;
            }
        }
        t.easy = curl_easy_init();
        CURL* e = t.easy;
        const char* protocols = r.allowFile_ ? "file" : "http,https";
        curl_easy_setopt(e, CURLOPT_URL, r.url_.c_str());
        // Keeps curl from using signals for time-outs, which do not suit a program with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
        // A redirect reaches the caller as an ordinary reply, for example code 302 with its
        // Location header, so no host is contacted that CheckUrl has not passed.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
        // Ends a transfer early when the server announces too large a body; OnBody counts the
        // bytes that really arrive.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebTransport::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebTransport::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &WebTransport::OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        // Without this curl would not call OnProgress.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        for (const auto& [name, value] : r.requestHeaders_) {
            // "Name;" is curl's form for a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            t.headers = curl_slist_append(t.headers, line.c_str());
        }
        if (r.method_ == WebRequest::Method::Post) {
            t.upload = r.body_;
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.upload.data());
            // The explicit size lets a body contain NUL bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.upload.size()));
            // The lookup ignores case, so a caller's own "content-type" header also replaces the
            // default one.
            if (r.requestHeaders_.find("Content-Type") == r.requestHeaders_.end())
                t.headers = curl_slist_append(t.headers, ("Content-Type: " + r.contentType_).c_str());
            // A name with nothing after the colon removes curl's own Expect header, so the body
            // goes out without waiting for a 100 Continue.
            t.headers = curl_slist_append(t.headers, "Expect:");
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        curl_multi_add_handle(multi_, e);
        transfers_.emplace(e, std::move(transfer));
    }

    // The easy handle leaves the multi handle before it is destroyed, and the header list is freed
    // only after the handle that uses it. The cleared pointers make a second call do nothing. The
    // map entry and the request's state are left to the caller.
    void Cleanup(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headers) curl_slist_free_all(t.headers);
        t.headers = nullptr;
        if (t.file) std::fclose(t.file);
        t.file = nullptr;
    }

public:
    // Moves the callback out under the lock, so a second call finds none and it is queued at most
    // once. Queueing happens after the lock is released.
    static void Post(WebRequest& r) {
        std::function<void()> onDone;
        MainThreadQueue* queue = nullptr;
        {
            std::lock_guard lock(r.mutex_);
            onDone = std::move(r.onDone_);
            r.onDone_ = nullptr;
            queue = r.queue_;
        }
        if (!onDone || r.IsAborted()) return;
        (queue ? *queue : MainThreadQueue::Shared()).Post(std::move(onDone));
    }

private:
    // Ends a transfer: the request takes the reply (or the failure) and its completion is posted.
    void Finish(CURL* easy, CURLcode result, std::string failure = {}) {
        // Taking the transfer out of the map first makes a second Finish for the same handle a
        // no-op, while the local pointer keeps the data alive to the end of this function.
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        transfers_.erase(it);
        Transfer& t = *transfer;
        long code = 0;
        // Must be read before Cleanup, which destroys the handle. An HTTP error such as 404 is
        // still a completed reply: it keeps its code and does not set the network-error flag.
        if (result == CURLE_OK && failure.empty()) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        if (result == CURLE_OK && failure.empty() && t.request->allowFile_) code = 200;  // a file read has no status
        // Also closes the download file, so it is closed by the time the request reads as done.
        Cleanup(t);
        WebRequest& r = *t.request;
        if (failure.empty() && result != CURLE_OK) {
            if (t.overLimit || result == CURLE_FILESIZE_EXCEEDED)
                failure = "Reply body over " + std::to_string(t.limit) + " bytes";
            else if (t.writeFailed)
                failure = "Cannot write the file " + r.file_.string();
            else
                failure = curl_easy_strerror(result);
        }
        if (failure.empty()) {
            // This block must end before Complete, which locks the same non-recursive mutex.
            std::lock_guard lock(r.mutex_);
            if (!r.done_.load()) {  // an abort that came first keeps the request empty
                r.responseHeaders_ = std::move(t.replyHeaders);
                if (r.file_.empty()) r.text_ = std::move(t.body);
            }
        }
        r.Complete(failure.empty() ? code : 0, !failure.empty(), failure);
        Post(r);
    }

    // Each round takes the queued work, applies aborts and starts, lets curl move data, finishes
    // ended and stalled transfers, then sleeps in the poll. Curl is driven without mutex_, so Send
    // and Abort wait only for the short swap below.
    void Run() {
        for (;;) {
            std::vector<std::shared_ptr<WebRequest>> starts;
            std::vector<std::shared_ptr<WebRequest>> aborts;
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                starts.swap(starts_);
                aborts.swap(aborts_);
            }
            // Aborts first: a request started again at once may reuse the file an aborted one wrote.
            for (const auto& request : aborts) {
                // The map is keyed by curl handle, so the request has to be searched for. It needs
                // no Complete here, because WebRequest::Abort did that before queueing; if the
                // transfer has already ended, nothing matches.
                for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
                    if (it->second->request != request) continue;
                    auto transfer = std::move(it->second);
                    transfers_.erase(it);
                    Cleanup(*transfer);
                    // An aborted download leaves no partial file behind.
                    if (!request->file_.empty()) std::remove(request->file_.c_str());
                    break;
                }
            }
            for (auto& request : starts) Begin(std::move(request));
            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            // Finish removes the handle, which invalidates the message; both values are copied
            // into the arguments before that happens.
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued))
                if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);

            // The stall limit: no byte either way for too long ends the transfer.
            const auto now = Clock::now();
            // The longest sleep in ms; socket activity or a wakeup ends it sooner.
            std::int64_t waitMs = transfers_.empty() ? 1000 : 100;
            // Collected first, because Finish erases from the map this loop walks.
            std::vector<CURL*> stalled;
            for (auto& [easy, transfer] : transfers_) {
                const auto idle =
                    std::chrono::duration_cast<std::chrono::milliseconds>(now - transfer->lastActivity).count();
                // With a limit of 30000 ms and 29960 ms idle, the sleep shrinks from 100 to 40 ms,
                // so the stall is noticed on time.
                if (idle >= transfer->stallMs) stalled.push_back(easy);
                else waitMs = std::min<std::int64_t>(waitMs, transfer->stallMs - idle);
            }
            for (CURL* easy : stalled)
                Finish(easy, CURLE_OPERATION_TIMEDOUT,
                       "No data for " + std::to_string(transfers_.at(easy)->stallMs) + " ms");
            curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::max<std::int64_t>(waitMs, 1)), nullptr);
        }
    }

    CURLM* multi_ = nullptr;
    // Guards starts_, aborts_, stop_ and the creation of thread_.
    std::mutex mutex_;
    std::vector<std::shared_ptr<WebRequest>> starts_;
    std::vector<std::shared_ptr<WebRequest>> aborts_;
    bool stop_ = false;
    std::thread thread_;
    // Used by the transport thread alone until the destructor has joined it, hence without a lock.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

WebRequest::WebRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest(Method::Post, std::move(url)));
    request->SetUploadBody(std::move(body), std::move(contentType));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Download(std::string url, std::filesystem::path file) {
    auto request = Get(std::move(url));
    request->file_ = std::move(file);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::ReadPackagedFile(std::string fileUrl) {
    auto request = Get(std::move(fileUrl));
    // The flag makes CheckUrl accept file URLs and nothing else, limits curl to the same scheme,
    // and makes Finish report code 200.
    request->allowFile_ = true;
    return request;
}

bool WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (!IsTokenName(name) || HasLineBreakOrNul(value)) {
        // A name with a line break is logged as "?", so the entry stays on one line.
        Log::Error("WebRequest: refused the header '" + (HasLineBreakOrNul(name) ? std::string("?") : name) +
                   "': names are tokens, values hold no CR, LF or NUL");
        return false;
    }
    // Setting a name again in another case replaces the value but keeps the first spelling.
    requestHeaders_[name] = value;
    return true;
}

void WebRequest::SetUploadBody(std::string body, std::string contentType) {
    body_ = std::move(body);
    contentType_ = std::move(contentType);
}

// A second call is ignored together with its callback. The callback is stored before anything can
// complete the request.
void WebRequest::Send(std::function<void()> onDone, MainThreadQueue* queue) {
    if (sent_) return;
    sent_ = true;
    {
        std::lock_guard lock(mutex_);
        onDone_ = std::move(onDone);
        queue_ = queue;
    }
    if (aborted_) return;
    std::string refusal = CheckUrl(url_, allowFile_);
    if (!refusal.empty()) {
        Log::Error("WebRequest: refused " + (HasLineBreakOrNul(url_) ? std::string("a URL") : url_) + ": " + refusal);
        // A refusal takes the same way as a finished transfer, so the callback arrives through the
        // queue and not from inside Send.
        Complete(0, true, refusal);
        WebTransport::Post(*this);
        return;
    }
    // The transport holds a reference of its own, so the caller may drop the request while it
    // runs.
    WebTransport::Shared().Start(shared_from_this());
}

// The exchange lets only the first call through. The request reads as done at once, without
// waiting for the transport; because Complete runs before the abort is queued, Begin can recognize
// a request that was still waiting and skip it.
void WebRequest::Abort() {
    if (aborted_.exchange(true)) return;
    {
        std::lock_guard lock(mutex_);
        onDone_ = nullptr;
    }
    Complete(0, true, "Aborted");
    if (sent_) WebTransport::Shared().Abort(shared_from_this());
}

// The first completion wins: when an abort and the end of a transfer meet, the mutex orders them
// and the later call changes nothing. The release store comes last, so a thread that sees IsDone()
// also sees the results.
void WebRequest::Complete(long code, bool networkError, std::string error) {
    std::lock_guard lock(mutex_);
    if (done_.load()) return;
    code_ = code;
    networkError_ = networkError;
    error_ = std::move(error);
    if (networkError) text_.reset();
    done_.store(true, std::memory_order_release);
}

long WebRequest::ResponseCode() const {
    std::lock_guard lock(mutex_);
    return code_;
}

bool WebRequest::IsNetworkError() const {
    std::lock_guard lock(mutex_);
    return networkError_;
}

std::string WebRequest::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

HeaderMap WebRequest::ResponseHeaders() const {
    std::lock_guard lock(mutex_);
    return responseHeaders_;
}

std::optional<std::string> WebRequest::Text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void WebRequest::SetLimits(const WebTransportLimits& limits) {
    std::lock_guard lock(g_limitsMutex);
    g_limits = limits;
}

WebTransportLimits WebRequest::Limits() {
    std::lock_guard lock(g_limitsMutex);
    return g_limits;
}

std::string WebRequest::CheckUrl(std::string_view url, bool allowFile) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "the URL holds a space or a control character";
    CURLU* parsed = curl_url();
    struct Free {
        CURLU* u;
        ~Free() { curl_url_cleanup(u); }
    } guard{parsed};
    const std::string text(url);
    // With flags 0 curl guesses no scheme, so "example.com/x" already fails here.
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return "malformed URL";
    char* scheme = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return "the URL has no scheme";
    const std::string schemeText = Lower(scheme);
    curl_free(scheme);
    // A packaged read is held to file URLs; even https is refused for it.
    if (allowFile) return schemeText == "file" ? "" : "only a file URL may be read here";
    if (schemeText == "https") return "";
    if (schemeText != "http") return "the scheme '" + schemeText + "' is not allowed";
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) return "the URL has no host";
    const bool loopback = IsLoopbackHost(host);
    curl_free(host);
    return loopback ? "" : "plain http is allowed only to loopback; use https";
}

bool WebRequest::IsLoopbackHttpUrl(std::string_view url) {
    // The prefix is 7 characters long, and a shorter URL simply does not match. CheckUrl passes
    // plain http only for loopback, so an empty reason settles the question.
    if (!Lower(url.substr(0, 7)).starts_with("http://")) return false;
    return CheckUrl(url).empty();
}

std::string WebRequest::OriginOf(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return {};
    CURLU* parsed = curl_url();
    struct Free {
        CURLU* u;
        ~Free() { curl_url_cleanup(u); }
    } guard{parsed};
    const std::string text(url);
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return {};
    // The null starts let all three be freed at the end, whichever call failed.
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    std::string origin;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
        origin = Lower(scheme) + "://" + Lower(host) + ":" + port;
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    return origin;
}

std::string WebRequest::EncodeQueryComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps the kHex index within 0 to 15 for bytes above 0x7F. Text is encoded
    // byte by byte: a space (0x20) becomes "%20", not "+", and the UTF-8 pair C3 A9 becomes
    // "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace loom
