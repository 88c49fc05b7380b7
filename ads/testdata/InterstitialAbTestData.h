/*
 * Declares two sets of on/off switches for interstitials, one by game moment and one by screen,
 * and a default record for each. ADS_BOOL_FIELD writes the getter, setter and stored flag of a
 * switch, so the default classes are just lists of names and starting values. The interfaces
 * derive virtually from the common test-data interfaces, so one class can implement both sets and
 * still hold a single copy of those bases.
 */
#pragma once

#include "core/contracts/abtest/IAbTestData.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Advertising {

// Which game moments may show an interstitial.
class IInterstitialForGameStateAbTestData : public virtual General::Abstraction::IAdvertisingAbTestData,
                                            public virtual General::Abstraction::IAbTestData {
public:
    virtual bool isNeedShowInterstitialBeforeResult() const = 0;
    // The setter names keep the small "is" because ADS_BOOL_FIELD pastes the switch name straight
    // after Set; another spelling here would leave the generated setter with nothing to override.
    virtual void SetisNeedShowInterstitialBeforeResult(bool value) = 0;
    virtual bool isNeedShowInterstitialAfterResult() const = 0;
    virtual void SetisNeedShowInterstitialAfterResult(bool value) = 0;
    virtual bool isNeedShowInterstitialAfterBackground() const = 0;
    virtual void SetisNeedShowInterstitialAfterBackground(bool value) = 0;
    virtual bool isNeedShowInterstitialAfterSegment() const = 0;
    virtual void SetisNeedShowInterstitialAfterSegment(bool value) = 0;
    virtual bool isNeedShowInGameRestartInterstitial() const = 0;
    virtual void SetisNeedShowInGameRestartInterstitial(bool value) = 0;
};

// Which screens may show an interstitial when they open or close.
class IInterstitialForPlacementsAbTestData : public virtual General::Abstraction::IAdvertisingAbTestData,
                                             public virtual General::Abstraction::IAbTestData {
public:
    // Opening and closing have separate switches, so one can be on without the other.
    virtual bool isNeedShowSettingsOpenInterstitials() const = 0;
    virtual void SetisNeedShowSettingsOpenInterstitials(bool value) = 0;
    virtual bool isNeedShowSettingsCloseInterstitials() const = 0;
    virtual void SetisNeedShowSettingsCloseInterstitials(bool value) = 0;
    virtual bool isNeedShowGalleryOpenInterstitials() const = 0;
    virtual void SetisNeedShowGalleryOpenInterstitials(bool value) = 0;
    virtual bool isNeedShowGalleryCloseInterstitials() const = 0;
    virtual void SetisNeedShowGalleryCloseInterstitials(bool value) = 0;
    virtual bool isNeedShow9ChestInterstitial() const = 0;
    virtual void SetisNeedShow9ChestInterstitial(bool value) = 0;
};

// Expands to public accessors and then a private flag: (isNeedShow9ChestInterstitial, true) gives
// isNeedShow9ChestInterstitial(), SetisNeedShow9ChestInterstitial(bool) and
// isNeedShow9ChestInterstitial_ = true. It ends in the private section, so a public member placed
// after a use needs its own public label.
#define ADS_BOOL_FIELD(name, initial)                          \
public:                                                        \
    bool name() const override { return name##_; }             \
    void Set##name(bool value) override { name##_ = value; }   \
                                                               \
private:                                                       \
    bool name##_ = initial;

// Each switch of the interface needs its line here, or the class stays abstract and cannot be
// created.
class DefaultInterstitialForGameStateTestData : public virtual IInterstitialForGameStateAbTestData {
    ADS_BOOL_FIELD(isNeedShowInterstitialBeforeResult, true)
    ADS_BOOL_FIELD(isNeedShowInterstitialAfterResult, false)
    ADS_BOOL_FIELD(isNeedShowInterstitialAfterBackground, true)
    ADS_BOOL_FIELD(isNeedShowInterstitialAfterSegment, true)
    ADS_BOOL_FIELD(isNeedShowInGameRestartInterstitial, false)
};

// The open and close switches start off; the chest switch is the one that starts on.
class DefaultInterstitialForPlacementsTestData : public virtual IInterstitialForPlacementsAbTestData {
    ADS_BOOL_FIELD(isNeedShowSettingsOpenInterstitials, false)
    ADS_BOOL_FIELD(isNeedShowSettingsCloseInterstitials, false)
    ADS_BOOL_FIELD(isNeedShowGalleryOpenInterstitials, false)
    ADS_BOOL_FIELD(isNeedShowGalleryCloseInterstitials, false)
    ADS_BOOL_FIELD(isNeedShow9ChestInterstitial, true)
};

#undef ADS_BOOL_FIELD

// The bases named here repeat those in the class declarations above, so the two must change
// together.
MODULES_INTERFACE(IInterstitialForGameStateAbTestData, "Modules.Advertising.IInterstitialForGameStateAbTestData",
                  .Bases<General::Abstraction::IAdvertisingAbTestData, General::Abstraction::IAbTestData>())
MODULES_INTERFACE(IInterstitialForPlacementsAbTestData, "Modules.Advertising.IInterstitialForPlacementsAbTestData",
                  .Bases<General::Abstraction::IAdvertisingAbTestData, General::Abstraction::IAbTestData>())

}  // namespace Modules::Advertising
