/*
 * Gives ad implementors one shared way to publish their notices. Listeners subscribe through the
 * On... accessors, and an implementor raises the same event objects through the Invoke_...
 * methods. The classes below the base fix the ad kind and leave availability and showing as pure
 * virtual methods for a concrete class to supply. They inherit the base constructor, so a concrete
 * ad still has to be given its advertising service.
 */
#pragma once

#include <memory>
#include <string>

#include "core/contracts/advertising/IEventAds.h"

namespace Modules::Advertising {

// Base of every network's per-kind ad implementor: holds the seven notice events and raises them with
// the owning network and the kind in front. Notices may be raised from any thread.
class EventAdsImplementor : public IEventAds {
public:
    // The pointer is kept as given, neither checked nor owned, and is later handed to handlers as
    // their first argument.
    explicit EventAdsImplementor(IAdvertisingService* advertisingService) : advertisingService(advertisingService) {}

    // Each accessor returns a reference to the private event itself, so a handler added here is
    // the one the matching Invoke_ method reaches. The reference is valid only while this
    // implementor lives.
    ImpressionDataReceiveEvent& OnImpressionDataReceive() override { return onImpressionDataReceive_; }
    AdRequestedEvent& OnAdRequested() override { return onAdRequested_; }
    AdRespondEvent& OnAdRespond() override { return onAdRespond_; }
    AdShowEvent& OnAdShow() override { return onAdShow_; }
    AdHideEvent& OnAdHide() override { return onAdHide_; }
    AdClickEvent& OnAdClick() override { return onAdClick_; }
    AdExpireEvent& OnAdExpire() override { return onAdExpire_; }

    void Invoke_OnImpressionDataReceive(const std::string& impressionJsonData, const std::string& adIdentifier,
                                        float revenue) override;
    void Invoke_OnAdRequested(const std::string& adIdentifier) override;
    void Invoke_OnAdRespond(std::int32_t delay, AdActionResultType responseResultType,
                            const std::string& errorDescription, const std::string& adIdentifier,
                            const std::string& networkName) override;
    void Invoke_OnAdShow(AdActionResultType responseResultType, std::int32_t delay,
                         const std::string& errorDescription, const std::string& adIdentifier) override;
    void Invoke_OnAdHide(AdActionResultType responseResultType, const std::string& errorDescription,
                         const std::string& adIdentifier) override;
    void Invoke_OnAdClick(const std::string& adIdentifier) override;
    void Invoke_OnAdExpire(std::int32_t delay, const std::string& adIdentifier) override;

    // Asked each time a notice goes to handlers, not stored. A notice must not be raised from this
    // base's constructor or destructor, where no override is in place yet.
    virtual AdModule GetAdModule() const = 0;
    // The result a shown ad gets when its network never reports the close (the show guard fires).
    virtual AdActionResultType GuardResult() const { return AdActionResultType::Error; }

    IAdvertisingService* AdvertisingService() const { return advertisingService; }

protected:
    IAdvertisingService* advertisingService;

private:
    ImpressionDataReceiveEvent onImpressionDataReceive_;
    AdRequestedEvent onAdRequested_;
    AdRespondEvent onAdRespond_;
    AdShowEvent onAdShow_;
    AdHideEvent onAdHide_;
    AdClickEvent onAdClick_;
    AdExpireEvent onAdExpire_;
};

// The one kind here with a hide call: a banner is taken down by the program, while the other kinds
// declare only a show.
class BannerModuleImplementor : public EventAdsImplementor {
public:
    using EventAdsImplementor::EventAdsImplementor;
    AdModule GetAdModule() const override { return AdModule::Banner; }
    virtual bool IsBannerAvailable() const = 0;
    virtual void SetIsBannerAvailable(bool value) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
};

class InterstitialModuleImplementor : public EventAdsImplementor {
public:
    using EventAdsImplementor::EventAdsImplementor;
    AdModule GetAdModule() const override { return AdModule::Interstitial; }
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void SetIsInterstitialAvailable(bool value) = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
};

class RewardedVideoModuleImplementor : public EventAdsImplementor {
public:
    using EventAdsImplementor::EventAdsImplementor;
    AdModule GetAdModule() const override { return AdModule::RewardedVideo; }
    virtual bool IsVideoAvailable() const = 0;
    virtual void SetIsVideoAvailable(bool value) = 0;
    virtual void ShowVideo(const std::string& placement) = 0;
};

// A cross-promotion interstitial: shown without a placement.
class CrossPromoModuleImplementor : public EventAdsImplementor {
public:
    using EventAdsImplementor::EventAdsImplementor;
    // Reports the same kind as an ordinary interstitial, so a handler cannot tell the two apart by
    // the kind alone. The class is still not an InterstitialModuleImplementor and cannot be passed
    // as one.
    AdModule GetAdModule() const override { return AdModule::Interstitial; }
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void SetIsInterstitialAvailable(bool value) = 0;
    virtual void ShowInterstitial() = 0;
};

}  // namespace Modules::Advertising
