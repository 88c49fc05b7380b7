#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/contracts/platform/AndroidTarget.h"
#include "core/contracts/platform/IAdvertisingIdentifier.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/CancellationToken.h"
#include "engine/os/Os.h"

namespace Modules::General::Utilities {

// The utilities plug-in's anchor: com.qbkit.Utilities.Utilities.
class Utilities {
public:
    static constexpr const char* AnchorName = "Utilities";
};

// The store's advertising id of the device, asked for once at the very start of the start-up queue and
// kept in memory. The platform's own request answers later on the main thread; when the platform refuses,
// the store target's plug-in answers at once. The cache is locked: answers may come from any thread.
class AdvertisingIdentifierService : public IAdvertisingIdentifier, public IInitializableService {
public:
    static constexpr const char* DefaultAdvertisingId = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* GetAmazonAdvertisingIdMethodName = "UtilitiesGetAmazonAdvertisingId";
    static constexpr const char* GetGooglePlayAdvertisingIdMethodName = "UtilitiesGetGooglePlayAdvertisingId";

    AdvertisingIdentifierService();

    void GetAdvertisingIdentifier(std::function<void(const std::string&)> callback, bool shouldResetCachedId) override;
    // Checks every `delay` ms (at least 1) until the answer came; cancelled with the token.
    Task<std::string> GetAdvertisingIdentifierAsync(std::int32_t delay, bool shouldResetCachedId) override;
    Task<std::string> GetAdvertisingIdentifierAsync(std::int32_t delay, bool shouldResetCachedId, CancellationToken token);
    // Asks without waiting and completes at once; never reports an error (a failing plug-in is logged).
    // While the JVM is still starting, the plug-in's answer is asked for on a thread of its own.
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;

    static void Initialize() {}

    std::string CachedIdentifier() const;
    // Tests: stands in for the platform's advertising-id request (empty: the engine's) and for the
    // store target.
    using PlatformRequest = std::function<bool(const loom::Os::AdvertisingIdCallback&)>;
    void SetPlatformRequestForTests(PlatformRequest request);
    void SetStoreTargetForTests(AndroidTarget target);

private:
    struct State {
        std::mutex mutex;
        std::string advertisingIdentifier;
    };
    static std::string AskStore(AndroidTarget target);
    // storeOffThread: the plug-in's answer is asked for on a thread of its own.
    void Request(std::function<void(const std::string&)> callback, bool shouldResetCachedId, bool storeOffThread);

    std::shared_ptr<State> state_ = std::make_shared<State>();
    PlatformRequest platformRequest_;
    AndroidTarget target_;
};

MODULES_TYPE(AdvertisingIdentifierService, "Modules.General.Utilities.AdvertisingIdentifierService",
             .Bases<IAdvertisingIdentifier, IInitializableService>()
             .Attribute(InitQueueServiceAttribute::Of<IAdvertisingIdentifier>(-20000)))

}  // namespace Modules::General::Utilities
