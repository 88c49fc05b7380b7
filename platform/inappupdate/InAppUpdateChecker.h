#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/contracts/platform/IInAppUpdateChecker.h"
#include "core/state/DateTime.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitializationQueue.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/Task.h"
#include "platform/inappupdate/InAppUpdateAbTestData.h"
#include "platform/inappupdate/StoreVersion.h"
#include "platform/inappupdate/UpdateDecision.h"

namespace Modules::General::InAppUpdate {

// The start-up check of the store's version of the game. A newer version on the store's app page may
// force an update (the start-up then waits for good: the popup only sends the player to the store) or
// offer one at most once in 7 days; the rules come from the A/B test data. Unset store host, no network,
// a failed request or a page without the version: no popup, and the start-up goes on.
class InAppUpdateChecker : public IInAppUpdateChecker, public IInitializableService, public IAwaitsPlayer {
public:
    static constexpr const char* LastSoftUpdateDateKey = "lastSoftUpdateDate";
    static constexpr const char* HeaderText = "Update your app";
    static constexpr const char* MessageText = "Please update your app to enjoy latest features!";
    static constexpr const char* UpdateButtonText = "Update now";
    static constexpr const char* SkipButtonText = "Remind later";
    static constexpr int SoftUpdateCooldown = kSoftUpdateCooldownDays;
    static constexpr const char* AppDetailsPath = "/store/apps/details";
    static constexpr std::int64_t kStoreRequestLimitMs = 15000;
    static constexpr std::int64_t kStoreRequestPollMs = 250;

    struct Settings {
        // The store's web origin ("https://<host>", or http:// to this machine); unset: no request.
        std::string storeHost;
        // TAVOLIN_STORE_HOST from the environment.
        static Settings FromEnvironment();
    };
    static Settings& CurrentSettings();

    // The app details page (query id and hl=en) and the page the "Update now" button opens (id only).
    static std::string AppInfoUrl();
    static std::string AppUpdateUrl();

    // The local time the soft-update cooldown counts from; tests set a fixed one.
    using NowSource = std::function<DateTime()>;
    static void SetNowForTesting(NowSource now);

    InAppUpdateChecker() = default;
    explicit InAppUpdateChecker(std::shared_ptr<InAppUpdateAbTestData> testData) : inAppUpdateAbTestData(std::move(testData)) {}
    ~InAppUpdateChecker() override;
    InAppUpdateChecker(const InAppUpdateChecker&) = delete;
    InAppUpdateChecker& operator=(const InAppUpdateChecker&) = delete;

    void CheckForUpdates(std::function<void(bool)> callback) override;
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;

    // True while its popup waits for the player: the queue's watch and the start-up watch wait too.
    bool IsAwaitingPlayer() const override { return waitingForPlayer; }
    bool IsForcedUpdate() const { return isForcedUpdate; }
    const std::optional<std::string>& StoreVersion() const { return storeVersion; }

private:
    static Task<std::optional<std::string>> ReadStoreVersion();
    void Decide(std::optional<std::string> version);
    void ShowUpdatePopup();
    void OnUpdateNow();
    void OnRemindLater();
    void Answer(bool value);

    std::function<void(bool)> callback;
    std::shared_ptr<InAppUpdateAbTestData> inAppUpdateAbTestData;
    std::optional<AppVersion> forcedUpdateVersion;
    std::optional<AppVersion> appVersion;
    std::optional<std::string> storeVersion;
    bool isForcedUpdate = false;
    bool waitingForPlayer = false;
    // What outlives this object (the request's continuation, the popup's buttons) holds a weak copy.
    std::shared_ptr<InAppUpdateChecker*> self_ = std::make_shared<InAppUpdateChecker*>(this);
};

MODULES_TYPE(InAppUpdateChecker, "Modules.General.InAppUpdate.InAppUpdateChecker",
             .Bases<IInAppUpdateChecker, IInitializableService, IAwaitsPlayer>().Attribute(InitQueueServiceAttribute::Of<IInAppUpdateChecker>(3)))

}  // namespace Modules::General::InAppUpdate
