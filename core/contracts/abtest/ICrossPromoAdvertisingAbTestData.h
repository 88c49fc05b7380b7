/*
 * Abstract integer limits for cross-promotion interstitials, set and read as advertising test
 * data.
 */
#pragma once

#include <cstdint>

#include "core/contracts/abtest/IAbTestData.h"

namespace Modules::General::Abstraction {

// Cross-promotion interstitial limits (the property names are spelled as the manifest carries them).
class ICrossPromoAdvertisingAbTestData : public virtual IAdvertisingAbTestData, public virtual IAbTestData {
public:
    // These pairs fit the P and SetP shape that MODULES_PROPERTY_FIELD builds from one name. The
    // macro also uses that name as the JSON key, so renaming a property listed that way changes
    // the key looked up in the manifest.
    virtual std::int32_t xPromoIntersititalPresentationOffset() const = 0;
    virtual void SetxPromoIntersititalPresentationOffset(std::int32_t value) = 0;
    virtual std::int32_t xPromoInterstitialMaxPerDay() const = 0;
    virtual void SetxPromoInterstitialMaxPerDay(std::int32_t value) = 0;
    virtual std::int32_t xPromoFirstInterstitialShowNumber() const = 0;
    virtual void SetxPromoFirstInterstitialShowNumber(std::int32_t value) = 0;
};

MODULES_INTERFACE(ICrossPromoAdvertisingAbTestData, "Modules.General.Abstraction.ICrossPromoAdvertisingAbTestData",
                  .Bases<IAdvertisingAbTestData, IAbTestData>())

}  // namespace Modules::General::Abstraction
