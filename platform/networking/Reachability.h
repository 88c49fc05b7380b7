#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "core/system/CancellationToken.h"
#include "core/system/Clock.h"
#include "core/system/Event.h"
#include "engine/os/Os.h"

namespace Modules::Networking {

enum class NetworkStatus : std::int32_t { NotReachable = 0, ReachableViaWwan = 1, ReachableViaWiFi = 2 };

// A platform source of the network status. The most recently constructed source's setter is the one
// that the platform's change reports reach.
class Reachability {
public:
    using Setter = std::function<void(NetworkStatus)>;

    explicit Reachability(Setter networkStatusSetter);
    // A source that goes takes its setter with it (when it still is the current one).
    virtual ~Reachability();
    virtual NetworkStatus GetNetworkStatus() = 0;

    // Hands a reported status to the current setter (nothing when none is set).
    static void ReportNetworkStatus(NetworkStatus status);

private:
    std::shared_ptr<const Setter> ownSetter_;
    static std::mutex setterMutex;
    static std::shared_ptr<const Setter> networkStatusSetter;
};

// Feeds a source from the engine's reachability flag, read once a second until stopped.
class ReachabilityEditorHandler : public std::enable_shared_from_this<ReachabilityEditorHandler> {
public:
    static constexpr double NetworkReachabilityCheckFrequency = 1.0;

    // `clock` paces the checks (the default clock when null).
    explicit ReachabilityEditorHandler(General::IClock* clock = nullptr);
    ~ReachabilityEditorHandler();
    // Remembers the flag and starts the checks.
    void Initialize();
    void StopChecking();

private:
    void Check();

    General::IClock* clock_;
    std::atomic<loom::NetworkReachability> applicationNetworkReachability_{loom::NetworkReachability::NotReachable};
    General::CancellationTokenSource cancellationTokenSource_;
};

// The source for runs without the native plug-in: follows the engine's reachability flag.
class ReachabilityEditor final : public Reachability {
public:
    explicit ReachabilityEditor(Setter networkStatusSetter, General::IClock* clock = nullptr);
    ~ReachabilityEditor() override;
    NetworkStatus GetNetworkStatus() override;

    static NetworkStatus NetworkStatusByType(loom::NetworkReachability reachability);

private:
    std::shared_ptr<ReachabilityEditorHandler> handler_;
};

// The device's current network status and its change event. The status is kept atomically; the event is
// raised on the thread of the report (the plug-in's own thread on a device), once per actual change.
class ReachabilityHandler {
public:
    using StatusChangedEvent = General::Event<void(NetworkStatus)>;
    using SourceFactory = std::function<std::unique_ptr<Reachability>(Reachability::Setter)>;

    // The one handler, created on first use (once, whichever thread comes first). A report that the
    // source delivers while it is being created reaches this handler, not a second one.
    static ReachabilityHandler& Instance();

    NetworkStatus GetNetworkStatus() const { return networkStatus_.load(std::memory_order_acquire); }
    // A different value is stored and raised; the same value changes nothing.
    void SetNetworkStatus(NetworkStatus status);
    StatusChangedEvent& NetworkReachabilityStatusChanged() { return networkReachabilityStatusChanged_; }

    // The source the handler creates at first use (the network plug-in's, ReachabilityAndroid, unless
    // set). Must be set before the first Instance().
    static void SetSourceFactory(SourceFactory factory);
    // A handler of its own over a given source factory (tests).
    explicit ReachabilityHandler(const SourceFactory& factory);
    ~ReachabilityHandler();

private:
    std::atomic<NetworkStatus> networkStatus_{NetworkStatus::NotReachable};
    StatusChangedEvent networkReachabilityStatusChanged_;
    std::unique_ptr<Reachability> source_;
};

}  // namespace Modules::Networking
