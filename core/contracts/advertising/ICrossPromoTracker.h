/*
 * Declares how cross-promotion activity is reported and how news of conversion data comes back.
 * Impressions, clicks and ad shows travel with the campaign they belong to, as a shared
 * ICrossPromoAdData. The conversion event carries no arguments, so a handler learns only that it
 * was raised.
 */
#pragma once

#include <memory>
#include <string>

#include "core/contracts/advertising/ICrossPromoAdData.h"
#include "core/system/Event.h"

namespace Modules::General::Abstraction {

class ICrossPromoTracker {
public:
    using ConversionDataReceivedEvent = Event<void()>;

    virtual ~ICrossPromoTracker() = default;
    virtual std::string CampaignName() const = 0;
    virtual void Initialize() = 0;
    virtual void TrackImpression(const std::shared_ptr<ICrossPromoAdData>& data, const std::string& placement,
                                 const std::string& version) = 0;
    virtual void TrackClickAndOpenStore(const std::shared_ptr<ICrossPromoAdData>& data, const std::string& placement,
                                        const std::string& version) = 0;
    // Three of the four arguments are strings, so the compiler cannot catch swapped ones.
    virtual void TrackAdShow(const std::string& eventName, const std::string& status,
                             const std::shared_ptr<ICrossPromoAdData>& data, const std::string& isWatched) = 0;
    virtual ConversionDataReceivedEvent& OnConversionDataReceived() = 0;
};

MODULES_INTERFACE(ICrossPromoTracker, "Modules.General.Abstraction.ICrossPromoTracker")

}  // namespace Modules::General::Abstraction
