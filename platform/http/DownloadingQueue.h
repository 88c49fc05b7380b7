#pragma once

#include "core/system/CancellationToken.h"
#include "core/system/Task.h"
#include "platform/http/HttpContracts.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace Http {

// The outcome of one queued download.
class DownloadFileResponse {
public:
    DownloadFileResponse(std::int32_t code, std::optional<std::string> path, std::optional<std::string> eTag)
        : ResponseCode(code), Path(std::move(path)), ETag(std::move(eTag)) {}
    std::int32_t ResponseCode;
    std::optional<std::string> Path;
    std::optional<std::string> ETag;
};

// One download waiting in a DownloadingQueue; its Task ends with the response, cancelled, or failed.
// Cancelling the caller's token ends the task at once, and the queue then skips the request.
class DownloadFileRequest {
public:
    DownloadFileRequest(std::string url, std::string path, std::optional<std::string> eTag,
                        Modules::General::CancellationToken token = {});

    const std::string Url;
    const std::string Path;
    const std::optional<std::string> ETag;
    const Modules::General::CancellationToken CancellationToken;
    Task<DownloadFileResponse> GetTask() const { return source_.GetTask(); }

    // The first of the three decides the outcome.
    void TrySetResult(DownloadFileResponse response) const { source_.TrySetResult(std::move(response)); }
    void TrySetCanceled() const { source_.TrySetCanceled(); }
    void TrySetException(std::exception_ptr error) const { source_.TrySetException(std::move(error)); }

private:
    Modules::General::TaskCompletionSource<DownloadFileResponse> source_;
    Modules::General::CancellationRegistration registration_;
};

// Downloads one file after another through a client, each through a default uniform repeater. Runs
// while it has requests and stops by itself when empty. For one thread (the main thread).
class DownloadingQueue : public std::enable_shared_from_this<DownloadingQueue> {
public:
    explicit DownloadingQueue(std::shared_ptr<IHttpClient> client);

    // Appends; starts a run when none is in progress.
    void Enqueue(std::shared_ptr<DownloadFileRequest> request);
    // The token of runs started later.
    void SetExecutionCancellationToken(Modules::General::CancellationToken token) {
        executionCancellationToken = std::move(token);
    }
    Task<> ExecuteAsync(Modules::General::CancellationToken token);

    bool InProgress() const { return inProgress_; }
    void SetInProgress(bool value) { inProgress_ = value; }
    std::size_t Count() const { return queue.size(); }

private:
    std::shared_ptr<IHttpClient> httpClient;
    std::deque<std::shared_ptr<DownloadFileRequest>> queue;
    Modules::General::CancellationToken executionCancellationToken;
    bool inProgress_ = false;
};

}  // namespace Http
