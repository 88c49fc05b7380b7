/*
 * Stands in for the advertising manager in the popup tests: it keeps the callback of each show
 * request until the test answers it. The three ad result events exist only to satisfy the
 * interface; this class raises none of them, so a listener hears nothing and the callback is the
 * one road back.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/contracts/advertising/IAdvertisingManager.h"

// An advertising manager whose video availability and answers the test decides.
class FakeAdvertising : public Modules::General::Abstraction::IAdvertisingManager {
public:
    using AdModule = Modules::General::Abstraction::AdModule;
    using Result = Modules::General::Abstraction::AdActionResultType;

    // Read at each question, so a test can withdraw the video between the offer and the request.
    bool available = true;
    // An answered callback stays in the list, which lets a test answer twice; a test that counts
    // requests per round clears it.
    std::vector<ResultCallback> requests;

    AdResultEvent& OnAdRespond() override { return respond_; }
    AdResultEvent& OnAdShow() override { return show_; }
    AdResultEvent& OnAdHide() override { return hide_; }
    AdClickEvent& OnAdClick() override { return click_; }
    InitializedEvent& OnInitialized() override { return initialized_; }
    void Initialize(const std::vector<std::shared_ptr<Modules::General::Abstraction::IAdvertisingService>>&,
                    const std::shared_ptr<Modules::General::Abstraction::IAdvertisingNecessaryInfo>&,
                    const std::vector<std::shared_ptr<Modules::General::Abstraction::IAdvertisingAbTestData>>&,
                    const std::vector<std::shared_ptr<Modules::General::Abstraction::AdAvailabilityParameter>>&,
                    const std::vector<std::shared_ptr<Modules::General::Abstraction::AdPlacementModel>>&) override {}
    // Accepts any module and placement without recording them, and leaves the request pending.
    void TryShowAdByModule(AdModule, const std::string&, ResultCallback callback) override {
        requests.push_back(std::move(callback));
    }
    void TryHideAdByModule(AdModule, ResultCallback) override {}
    bool IsAdModuleByPlacementAvailable(AdModule module, const std::string&, AvailabilityCallback) override {
        // Any placement name will do; only the module matters.
        return available && module == AdModule::RewardedVideo;
    }
    std::shared_ptr<Modules::General::Abstraction::RewardedVideoPlacementSettings> GetPlacementSettings(
        const std::string&) override {
        return {};
    }
    void LockAd(AdModule, const std::string&) override {}
    void UnlockAd(AdModule, const std::string&) override {}
    std::shared_ptr<Modules::General::Abstraction::IAdvertisingService> GetServiceByType(
        const Modules::General::Type&) override {
        return {};
    }
    bool IsFullScreenAdShowing() const override { return false; }
    void CreateInactivityTimer(std::function<bool()>) override {}

    // The network's answer to the last request.
    void Answer(Result result) {
        // Without a request this does nothing, so a test that needs an answer checks the size of
        // requests first.
        if (!requests.empty()) requests.back()(result);
    }

private:
    AdResultEvent respond_, show_, hide_;
    AdClickEvent click_;
    InitializedEvent initialized_;
};
