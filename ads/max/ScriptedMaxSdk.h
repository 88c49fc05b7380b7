#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/max/IMaxSdk.h"

namespace Modules::Max {

// An in-process mediation SDK that serves what a script says: per unit a load delay, a number of load
// failures (message and detail) before a fill or no fill at all, a display failure, the reward before
// or after the hide or none, and the revenue info of an impression with members present or left out.
// The configuration (geography, country), a vendor additional-consent table and the consent dialog's
// answer are scripted too. Every callback comes on the SDK's own thread, as from a real SDK. Nothing
// leaves the process.
class ScriptedMaxSdk final : public IMaxSdk {
public:
    enum class RewardOrder { BeforeHide, AfterHide, None };

    struct UnitScript {
        // Seconds from a load request to its answer (real time, on the SDK's thread).
        double loadDelaySeconds = 0.0;
        // Loads that fail before the first fill; fill false: every load fails.
        int failuresBeforeFill = 0;
        bool fill = true;
        std::string failureMessage = "No Fill";
        std::string failureDetail = "code 204";
        // The next show fails to display (once).
        bool displayFailure = false;
        // false: a show only records the call; the test delivers the callbacks itself.
        bool playsShows = true;
        RewardOrder reward = RewardOrder::BeforeHide;
        // Revenue info of an impression: members left out are absent from the JSON.
        std::string networkName = "ScriptedNetwork";
        std::optional<std::string> creativeIdentifier = "creative-1";
        std::optional<std::string> networkPlacement = "network-placement-1";
        std::optional<std::string> waterfallName = "Default Waterfall";
        std::optional<std::string> waterfallTestName = "Control";
        // A number, or a text such as "NaN" for a broken report.
        std::string revenueJson = "0.0125";
    };

    struct ConsentScript {
        ConsentFlowUserGeography geography = ConsentFlowUserGeography::Other;
        std::string countryCode = "US";
        // Whether the SDK reports its initialisation at all.
        bool reportsInitialization = true;
        bool hasSupportedCmp = true;
        // The dialog's error JSON, or none for a clean close; answered at once unless `dialogAnswer`
        // is given, which is called on the SDK's thread with the completion to call later.
        std::optional<std::string> dialogError;
        std::function<void(CmpCompletion)> dialogAnswer;
        std::map<int, bool> vendorConsent;
    };

    ScriptedMaxSdk();
    ~ScriptedMaxSdk() override;
    ScriptedMaxSdk(const ScriptedMaxSdk&) = delete;
    ScriptedMaxSdk& operator=(const ScriptedMaxSdk&) = delete;

    // The desktop's SDK: geography Other, no fill for any unit.
    static std::shared_ptr<ScriptedMaxSdk> MakeDesktopDefault();

    void ScriptUnit(const std::string& adUnitId, UnitScript script);
    void ScriptConsent(ConsentScript script);
    // Units nobody scripted.
    void SetDefaultUnitScript(UnitScript script);

    // Delivers a raw callback on the SDK's thread (out-of-order, twice, for unknown units ...).
    void Deliver(MaxAdFormat format, MaxAdCallback callback, const std::string& adUnitId, const std::string& json);
    // Waits until nothing is queued or running on the SDK's thread that is due within `horizon`.
    bool WaitIdle(std::chrono::milliseconds limit = std::chrono::seconds(5));

    // What the game asked of it.
    struct Record {
        std::string sdkKey;
        int initializations = 0;
        std::optional<bool> hasUserConsent;
        std::vector<std::string> keywords;
        std::vector<std::string> calls;
        std::vector<std::string> dataProcessingOptions;
        std::optional<int> dataProcessingCountry;
        std::optional<int> dataProcessingState;
        bool dataProcessingSet = false;
        int cmpShows = 0;
        std::vector<int> vendorLookups;
        int debuggerOpens = 0;
    };
    Record Recorded() const;

    AdEvent& OnAdEvent() override { return onAdEvent_; }
    SdkInitializedEvent& OnSdkInitialized() override { return onSdkInitialized_; }

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    void SetHasUserConsent(bool hasUserConsent) override;
    void SetTargetingKeywords(const std::vector<std::string>& keywords) override;
    std::string UserSegmentName() const override { return "scripted-segment"; }
    std::string ConfigurationCountryCode() const override;
    bool IsTablet() const override { return false; }
    void ShowMediationDebugger() override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void SetBannerWidth(const std::string& adUnitId, int width) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
    void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    bool HasSupportedCmp() const override;
    void ShowCmpForExistingUser(CmpCompletion completion) override;
    std::optional<bool> GetAdditionalConsentStatus(int vendorId) const override;
    void SetDataProcessingOptions(const std::vector<std::string>& options, std::optional<int> country,
                                  std::optional<int> state) override;

private:
    struct UnitState {
        UnitScript script;
        int loads = 0;
    };

    void Post(double delaySeconds, std::function<void()> work);
    void Run();
    void Load(MaxAdFormat format, const std::string& adUnitId);
    void Show(MaxAdFormat format, const std::string& adUnitId, const std::string& placement);
    UnitState& Unit(const std::string& adUnitId);  // under mutex_
    std::string AdInfo(const std::string& adUnitId, const UnitScript& script, const std::string& placement) const;
    void Raise(MaxAdFormat format, MaxAdCallback callback, const std::string& adUnitId, const std::string& json);
    void Note(std::string call);

    AdEvent onAdEvent_;
    SdkInitializedEvent onSdkInitialized_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> due_;
    int running_ = 0;
    bool stopping_ = false;
    std::map<std::string, UnitState> units_;
    UnitScript defaultUnit_;
    ConsentScript consent_;
    bool configured_ = false;
    Record record_;
    std::thread thread_;
};

}  // namespace Modules::Max
