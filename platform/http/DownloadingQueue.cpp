/*
 * Works through queued file downloads one at a time and settles each request's task with its
 * outcome. Enqueue starts a run if none is going, and ExecuteAsync takes requests from the front
 * until the queue is empty or its token is cancelled.
 */
#include "platform/http/DownloadingQueue.h"

#include "core/system/Exceptions.h"
#include "platform/http/HttpExtensions.h"
#include "platform/http/Repeaters.h"

namespace Http {

using Modules::General::OperationCanceledException;

DownloadFileRequest::DownloadFileRequest(std::string url, std::string path, std::optional<std::string> eTag,
                                         Modules::General::CancellationToken token)
    : Url(std::move(url)), Path(std::move(path)), ETag(std::move(eTag)), CancellationToken(std::move(token)) {
    if (CancellationToken.CanBeCanceled()) {
        // The callback holds a copy of the completion source, which ends the same task, and so
        // needs no pointer to the request.
        auto source = source_;
        registration_ = CancellationToken.Register([source] { source.TrySetCanceled(); });
    }
}

DownloadingQueue::DownloadingQueue(std::shared_ptr<IHttpClient> client) : httpClient(std::move(client)) {}

void DownloadingQueue::Enqueue(std::shared_ptr<DownloadFileRequest> request) {
    queue.push_back(std::move(request));
    // The request is already in the queue here, so a new run finds it at once and a current run
    // reaches it later.
    if (!inProgress_) ExecuteAsync(executionCancellationToken).Forget();
}

Task<> DownloadingQueue::ExecuteAsync(Modules::General::CancellationToken token) {
    auto self = shared_from_this();  // the run keeps its queue alive
    inProgress_ = true;
    while (!queue.empty() && !token.IsCancellationRequested()) {
        auto request = queue.front();
        queue.pop_front();
        // A request its own caller cancelled has already ended; it is not downloaded.
        if (request->CancellationToken.IsCancellationRequested() || request->GetTask().IsCompleted()) continue;
        // A failure settles its own request only; the loop goes on to the next.
        try {
            auto download = HttpDownloadFileRequestExtensions::IfNonMatch(
                httpClient->DownloadFile(request->Url, request->Path), request->ETag);
            auto repeater = UniformRepeaterExtensions::AddUniformRepeater(download);
            auto reply = co_await repeater->SendAsync(token);
            const std::int32_t code = reply->ResponseCode();
            // Only 200 carries a file path. Codes such as 404 are still results, not exceptions.
            if (code == 200) request->TrySetResult(DownloadFileResponse(code, reply->OutputPath(), reply->ETag()));
            else if (code == 304) request->TrySetResult(DownloadFileResponse(code, std::nullopt, reply->ETag()));
            else request->TrySetResult(DownloadFileResponse(code, std::nullopt, std::nullopt));
        } catch (const OperationCanceledException&) {
            request->TrySetCanceled();
        } catch (...) {
            request->TrySetException(std::current_exception());
        }
    }
    // Requests remain here only after cancellation; without this their callers would wait forever.
    while (!queue.empty()) {
        queue.front()->TrySetCanceled();
        queue.pop_front();
    }
    inProgress_ = false;
}

}  // namespace Http
