/*
 * Puts the owning service and the ad kind in front of the caller's arguments and raises the
 * matching event. Each method takes the same path: it does nothing when the event has no handlers,
 * and otherwise passes the values on without checking or converting them. The kind comes from the
 * virtual GetAdModule, so this one set of methods serves every kind of ad.
 */
#include "ads/controllers/EventAdsImplementor.h"

namespace Modules::Advertising {

void EventAdsImplementor::Invoke_OnImpressionDataReceive(const std::string& impressionJsonData,
                                                         const std::string& adIdentifier, float revenue) {
    if (onImpressionDataReceive_.HasHandlers())
        onImpressionDataReceive_(advertisingService, GetAdModule(), impressionJsonData, adIdentifier, revenue);
}

void EventAdsImplementor::Invoke_OnAdRequested(const std::string& adIdentifier) {
    if (onAdRequested_.HasHandlers()) onAdRequested_(advertisingService, GetAdModule(), adIdentifier);
}

// Here the delay comes before the result, while Invoke_OnAdShow takes the result first. Both match
// the argument order of their own event, so keep each method and its event in step.
void EventAdsImplementor::Invoke_OnAdRespond(std::int32_t delay, AdActionResultType responseResultType,
                                             const std::string& errorDescription, const std::string& adIdentifier,
                                             const std::string& networkName) {
    if (onAdRespond_.HasHandlers())
        onAdRespond_(advertisingService, GetAdModule(), delay, responseResultType, errorDescription, adIdentifier,
                     networkName);
}

void EventAdsImplementor::Invoke_OnAdShow(AdActionResultType responseResultType, std::int32_t delay,
                                          const std::string& errorDescription, const std::string& adIdentifier) {
    if (onAdShow_.HasHandlers())
        onAdShow_(advertisingService, GetAdModule(), responseResultType, delay, errorDescription, adIdentifier);
}

// Unlike the respond and show notices, a hide carries no delay.
void EventAdsImplementor::Invoke_OnAdHide(AdActionResultType responseResultType, const std::string& errorDescription,
                                          const std::string& adIdentifier) {
    if (onAdHide_.HasHandlers())
        onAdHide_(advertisingService, GetAdModule(), responseResultType, errorDescription, adIdentifier);
}

void EventAdsImplementor::Invoke_OnAdClick(const std::string& adIdentifier) {
    if (onAdClick_.HasHandlers()) onAdClick_(advertisingService, GetAdModule(), adIdentifier);
}

void EventAdsImplementor::Invoke_OnAdExpire(std::int32_t delay, const std::string& adIdentifier) {
    if (onAdExpire_.HasHandlers()) onAdExpire_(advertisingService, GetAdModule(), delay, adIdentifier);
}

}  // namespace Modules::Advertising
