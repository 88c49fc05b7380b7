/*
 * Test doubles for the advertising layer: a network with rewarded, interstitial and banner kinds,
 * plus the player facts that layer asks for. The doubles decide nothing themselves. A test sets
 * their public fields, lets the code under test call them and then reads the recorded shows, hides
 * and starts. Apart from the start status of the network they raise no notices, so a test that
 * needs a show or hide notice has to raise it, through FromForeignThread if it should arrive from
 * another thread.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/controllers/EventAdsImplementor.h"
#include "core/contracts/advertising/IAdvertisingNecessaryInfo.h"
#include "core/contracts/advertising/IAdvertisingService.h"

namespace ads_test {

using namespace Modules::Advertising;
using Modules::General::InitializationStatus;
namespace Abs = Modules::General::Abstraction;

// Runs `work` on a thread of its own and waits for it: the notices of a network's SDK thread.
inline void FromForeignThread(const std::function<void()>& work) {
    // The join makes the call synchronous, so the work may capture the caller's locals by
    // reference. An exception that leaves the work ends the program, as in any std::thread.
    std::thread thread(work);
    thread.join();
}

class ScriptedNetwork;

// The scripted kind implementors: ready or not as the test says, recording the shows asked of them.
class ScriptedRewarded final : public RewardedVideoModuleImplementor {
public:
    using RewardedVideoModuleImplementor::RewardedVideoModuleImplementor;
    // Reads the same flag that SetIsVideoAvailable writes, so either the test or the code under
    // test can change it.
    bool IsVideoAvailable() const override { return ready; }
    void SetIsVideoAvailable(bool value) override { ready = value; }
    // Records the placement even when ready is false and leaves ready as it is; a test that wants
    // the ad used up must clear the flag itself.
    void ShowVideo(const std::string& placement) override { shows.push_back(placement); }
    AdActionResultType GuardResult() const override { return guardResult; }
    bool ready = false;
    std::vector<std::string> shows;
    // Starts as Error, so a guard pays nothing until the test sets another result.
    AdActionResultType guardResult = AdActionResultType::Error;
};

class ScriptedInterstitial final : public InterstitialModuleImplementor {
public:
    using InterstitialModuleImplementor::InterstitialModuleImplementor;
    bool IsInterstitialAvailable() const override { return ready; }
    void SetIsInterstitialAvailable(bool value) override { ready = value; }
    void ShowInterstitial(const std::string& placement) override { shows.push_back(placement); }
    bool ready = false;
    std::vector<std::string> shows;
};

class ScriptedBanner final : public BannerModuleImplementor {
public:
    using BannerModuleImplementor::BannerModuleImplementor;
    bool IsBannerAvailable() const override { return ready; }
    void SetIsBannerAvailable(bool value) override { ready = value; }
    void ShowBanner(const std::string& placement) override { shows.push_back(placement); }
    // Hides carry no placement, so a count is enough. It also rises when nothing was shown.
    void HideBanner() override { ++hides; }
    bool ready = false;
    std::vector<std::string> shows;
    int hides = 0;
};

// One ad network serving the three kinds; its start reports `status` at once.
class ScriptedNetwork final : public Abs::IAdvertisingService {
public:
    // Creates the kinds here, so a test can reach and set them before Initialize is called.
    explicit ScriptedNetwork(std::string name, InitializationStatus status = InitializationStatus::Success)
        : status(status), name_(std::move(name)) {
        rewarded = std::make_shared<ScriptedRewarded>(this);
        interstitial = std::make_shared<ScriptedInterstitial>(this);
        banner = std::make_shared<ScriptedBanner>(this);
    }
    bool IsSupportedByCurrentPlatform() const override { return supported; }
    std::string ServiceName() const override { return name_; }
    // Hands out the same three objects on every call, whatever supported says, so handlers added
    // through one result also hold for the next.
    std::vector<std::shared_ptr<IEventAds>> SupportedAdsModules() const override {
        return {rewarded, interstitial, banner};
    }
    ServiceInitializedEvent& OnServiceInitialized() override { return initialized_; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    // Counts before raising the event, so a listener already sees the new number. A second call
    // counts and reports again.
    void Initialize() override {
        ++starts;
        initialized_(this, status);
    }

    std::shared_ptr<ScriptedRewarded> rewarded;
    std::shared_ptr<ScriptedInterstitial> interstitial;
    std::shared_ptr<ScriptedBanner> banner;
    // Read when Initialize runs, so a test may still change the outcome after construction.
    InitializationStatus status;
    bool supported = true;
    int starts = 0;

private:
    std::string name_;
    ServiceInitializedEvent initialized_;
};

// Player facts the test sets.
class FakeNecessaryInfo final : public Abs::IAdvertisingNecessaryInfo {
public:
    bool IsPersonalDataDeleted() const override { return personalDataDeleted; }
    PersonalDataDeletingDetectEvent& OnPersonalDataDeletingDetect() override { return deleting_; }
    std::int32_t CurrentPlayerLevel() const override { return level; }
    PlayerLevelUpdateEvent& OnPlayerLevelUpdate() override { return level_; }
    bool personalDataDeleted = false;
    std::int32_t level = 5;

private:
    PersonalDataDeletingDetectEvent deleting_;
    PlayerLevelUpdateEvent level_;
};

}  // namespace ads_test
