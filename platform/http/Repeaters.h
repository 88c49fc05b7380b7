#pragma once

#include "core/system/Exceptions.h"
#include "engine/os/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "platform/http/HttpContracts.h"
#include "platform/http/TaskExtensions.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Http {

// Resends the wrapped operation while the server answers with a status of 400 or more, waiting
// GetNextDelayTime() between sends. Codes below 400 (0 for a network failure, 304) end the send at
// once, and so does a send that fails with an error. Waits run on the default clock.
template <class T>
class BaseRepeater : public IHttpPolicy<T>, public std::enable_shared_from_this<BaseRepeater<T>> {
public:
    explicit BaseRepeater(std::shared_ptr<IHttpOperation<T>> operation) : operation(std::move(operation)) {}

    // A repeater without an attempt limit refuses a token that can never cancel (ArgumentException):
    // nothing could stop its sends.
    Task<std::shared_ptr<T>> SendAsync(CancellationToken token) override {
        if (!HasAttemptLimit() && !token.CanBeCanceled())
            throw Modules::General::ArgumentException(
                "A repeater without an attempt limit needs a cancellation token that can cancel.", "token");
        const auto self = this->weak_from_this().lock();  // a send keeps its repeater alive
        const bool onMain = loom::MainThreadQueue::IsMainThread();
        Reset();
        for (;;) {
            std::shared_ptr<T> response = co_await operation->SendAsync(token);
            if (!response || response->ResponseCode() < 400) co_return response;
            const std::int64_t delay = GetNextDelayTime();
            if (delay < 0) co_return response;
            loom::Log::Info("[BaseRepeater] Retry to perform operation in " + std::to_string(delay) + " milliseconds.");
            co_await Modules::General::Delay(delay, token);
            if (onMain && !loom::MainThreadQueue::IsMainThread()) co_await Modules::General::SwitchToMainThread();
        }
    }

    // Milliseconds before the next send, or a negative value to stop.
    virtual std::int64_t GetNextDelayTime() = 0;
    // Starts counting anew.
    virtual void Reset() = 0;
    virtual bool HasAttemptLimit() const = 0;

protected:
    std::shared_ptr<IHttpOperation<T>> operation;
};

// The same wait before every new send. MaxAttempts counts sends, the first included (0 or less: no
// limit, which needs a token that ends it).
template <class T>
class UniformRepeater : public BaseRepeater<T> {
public:
    using BaseRepeater<T>::BaseRepeater;

    std::int64_t GetNextDelayTime() override {
        if (MaxAttempts > 0) {
            ++attempt;
            if (attempt >= MaxAttempts) return -1;
        }
        return Delay;
    }
    void Reset() override { attempt = 0; }
    bool HasAttemptLimit() const override { return MaxAttempts > 0; }

    std::int32_t attempt = 0;
    std::int64_t Delay = 1000;
    std::int32_t MaxAttempts = 2;
};

// A longer wait before each new send: BaseDelay x attempt, capped by MaxDelay when above 0.
template <class T>
class IncrementalRepeater : public BaseRepeater<T> {
public:
    using BaseRepeater<T>::BaseRepeater;

    std::int64_t GetNextDelayTime() override {
        ++attempt;
        if (MaxAttempts > 0 && attempt >= MaxAttempts) return -1;
        const std::int64_t delay = BaseDelay * attempt;
        return (MaxDelay > 0 && delay > MaxDelay) ? MaxDelay : delay;
    }
    void Reset() override { attempt = 0; }
    bool HasAttemptLimit() const override { return MaxAttempts > 0; }

    std::int32_t attempt = 0;
    std::int64_t BaseDelay = 1000;
    std::int64_t MaxDelay = 0;
    std::int32_t MaxAttempts = 3;
};

// Holds a send back until the device reports a network, then sends the wrapped operation.
template <class T>
class InternetReachabilityWaiter : public IHttpPolicy<T>, public std::enable_shared_from_this<InternetReachabilityWaiter<T>> {
public:
    explicit InternetReachabilityWaiter(std::shared_ptr<IHttpOperation<T>> operation) : operation(std::move(operation)) {}

    Task<std::shared_ptr<T>> SendAsync(CancellationToken token) override {
        const auto self = this->weak_from_this().lock();  // a send keeps its waiter alive
        co_await TaskExtensions::WaitForInternetReachableAsync(token);
        co_return co_await operation->SendAsync(token);
    }

protected:
    std::shared_ptr<IHttpOperation<T>> operation;
};

namespace detail {
template <class Op>
using ResponseOf = typename Op::ResponseType;

}  // namespace detail

namespace detail {
// The setters both repeaters share; R is the repeater class.
template <class R>
std::shared_ptr<R> SetMaxAttempts(std::shared_ptr<R> repeater, std::int32_t count) {
    repeater->MaxAttempts = count;
    return repeater;
}
// No attempt limit: the repeater must then be sent with a token that can cancel.
template <class R>
std::shared_ptr<R> MakeInfinity(std::shared_ptr<R> repeater) {
    return SetMaxAttempts(std::move(repeater), 0);
}
}  // namespace detail

namespace UniformRepeaterExtensions {
template <class Op>
std::shared_ptr<UniformRepeater<detail::ResponseOf<Op>>> AddUniformRepeater(std::shared_ptr<Op> operation) {
    return std::make_shared<UniformRepeater<detail::ResponseOf<Op>>>(std::move(operation));
}
template <class T>
std::shared_ptr<UniformRepeater<T>> SetDelay(std::shared_ptr<UniformRepeater<T>> repeater, std::int64_t ms) {
    repeater->Delay = ms;
    return repeater;
}
using detail::MakeInfinity;
using detail::SetMaxAttempts;
}  // namespace UniformRepeaterExtensions

namespace IncrementalRepeaterExtensions {
template <class Op>
std::shared_ptr<IncrementalRepeater<detail::ResponseOf<Op>>> AddIncrementalRepeater(std::shared_ptr<Op> operation) {
    return std::make_shared<IncrementalRepeater<detail::ResponseOf<Op>>>(std::move(operation));
}
template <class T>
std::shared_ptr<IncrementalRepeater<T>> SetBaseDelay(std::shared_ptr<IncrementalRepeater<T>> repeater, std::int64_t ms) {
    repeater->BaseDelay = ms;
    return repeater;
}
template <class T>
std::shared_ptr<IncrementalRepeater<T>> SetMaxDelay(std::shared_ptr<IncrementalRepeater<T>> repeater, std::int64_t ms) {
    repeater->MaxDelay = ms;
    return repeater;
}
using detail::MakeInfinity;
using detail::SetMaxAttempts;
}  // namespace IncrementalRepeaterExtensions

namespace InternetReachabilityWaiterExtensions {
template <class Op>
std::shared_ptr<InternetReachabilityWaiter<detail::ResponseOf<Op>>> AddInternetReachabilityWaiter(
    std::shared_ptr<Op> operation) {
    return std::make_shared<InternetReachabilityWaiter<detail::ResponseOf<Op>>>(std::move(operation));
}
}  // namespace InternetReachabilityWaiterExtensions

}  // namespace Http
