/*
 * Gives read-only access to the data of one cross-promotion campaign. The accessors are const and
 * return strings by value, so a caller holds its own copy and cannot change the campaign through
 * this interface. ICrossPromoTracker takes the same object by shared pointer when it reports
 * impressions, clicks and ad shows.
 */
#pragma once

#include <string>

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// One cross-promotion campaign ("CampainId" is spelled as the campaign data carries it).
class ICrossPromoAdData {
public:
    virtual ~ICrossPromoAdData() = default;
    virtual std::string AppId() const = 0;
    virtual std::string AppName() const = 0;
    virtual std::string StoreId() const = 0;
    virtual std::string StoreUrl() const = 0;
    virtual std::string DeepLink() const = 0;
    virtual std::string VideoPortraitUrl() const = 0;
    virtual std::string VideoLandscapeUrl() const = 0;
    virtual std::string CampaignName() const = 0;
    virtual std::string CampainId() const = 0;
    // Both lookback periods are text, so a caller that needs a number has to parse them.
    virtual std::string ClickLookbackPeriod() const = 0;
    virtual std::string ViewthroughLookbackPeriod() const = 0;
    virtual std::string MediaSource() const = 0;
    virtual std::string PortraitContentName() const = 0;
    virtual std::string PromotionId() const = 0;
    virtual std::string PromotionName() const = 0;
    virtual std::string LandscapeContentName() const = 0;
    virtual std::string CurrentAppId() const = 0;
};

MODULES_INTERFACE(ICrossPromoAdData, "Modules.General.Abstraction.ICrossPromoAdData")

}  // namespace Modules::General::Abstraction
