/*
 * Describes how one ad-kind implementor tells listeners about an ad's life: request, response,
 * show, hide, click, expiry and impression revenue. Listeners subscribe through the On accessors,
 * and the implementor's side reports through the Invoke operations. A raise takes just the event's
 * own arguments, because the service and the ad kind are put in front by the implementor. Handlers
 * can therefore serve several implementors and tell them apart by the first two arguments.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/advertising/AdActionResultType.h"
#include "core/contracts/advertising/AdModule.h"
#include "core/contracts/advertising/IAdvertisingService.h"
#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Advertising {

using Modules::General::Abstraction::AdActionResultType;
using Modules::General::Abstraction::AdModule;
using Modules::General::Abstraction::IAdvertisingService;

// The seven events of one ad-kind implementor of a network service. Each raise operation raises its
// event with the implementor's network service and ad kind in front of its own arguments.
class IEventAds {
public:
    // (service, module, impressionJsonData, adIdentifier, revenue)
    using ImpressionDataReceiveEvent =
        General::Event<void(IAdvertisingService*, AdModule, const std::string&, const std::string&, float)>;
    // (service, module, adIdentifier)
    using AdRequestedEvent = General::Event<void(IAdvertisingService*, AdModule, const std::string&)>;
    // (service, module, delay, responseResultType, errorDescription, adIdentifier, networkName)
    using AdRespondEvent = General::Event<void(IAdvertisingService*, AdModule, std::int32_t, AdActionResultType,
                                               const std::string&, const std::string&, const std::string&)>;
    // (service, module, responseResultType, delay, errorDescription, adIdentifier)
    using AdShowEvent = General::Event<void(IAdvertisingService*, AdModule, AdActionResultType, std::int32_t,
                                            const std::string&, const std::string&)>;
    // (service, module, responseResultType, errorDescription, adIdentifier)
    using AdHideEvent = General::Event<void(IAdvertisingService*, AdModule, AdActionResultType, const std::string&,
                                            const std::string&)>;
    // (service, module, adIdentifier)
    using AdClickEvent = General::Event<void(IAdvertisingService*, AdModule, const std::string&)>;
    // (service, module, delay, adIdentifier)
    using AdExpireEvent = General::Event<void(IAdvertisingService*, AdModule, std::int32_t, const std::string&)>;

    virtual ~IEventAds() = default;

    // The accessors return references, so a subscription lands in the implementor's own event and
    // not in a copy.
    virtual ImpressionDataReceiveEvent& OnImpressionDataReceive() = 0;
    virtual AdRequestedEvent& OnAdRequested() = 0;
    // The service arrives as a raw pointer, which does not keep it alive, and the texts as
    // references. A handler that needs the texts after it returns has to copy them.
    virtual AdRespondEvent& OnAdRespond() = 0;
    virtual AdShowEvent& OnAdShow() = 0;
    virtual AdHideEvent& OnAdHide() = 0;
    virtual AdClickEvent& OnAdClick() = 0;
    virtual AdExpireEvent& OnAdExpire() = 0;

    virtual void Invoke_OnImpressionDataReceive(const std::string& impressionJsonData, const std::string& adIdentifier,
                                                float revenue) = 0;
    virtual void Invoke_OnAdRequested(const std::string& adIdentifier) = 0;
    // Here delay comes before the result, while a show has the result before the delay.
    virtual void Invoke_OnAdRespond(std::int32_t delay, AdActionResultType responseResultType,
                                    const std::string& errorDescription, const std::string& adIdentifier,
                                    const std::string& networkName) = 0;
    // For example, a raise with (result, 120, "", "a1") reaches handlers as (service, module,
    // result, 120, "", "a1").
    virtual void Invoke_OnAdShow(AdActionResultType responseResultType, std::int32_t delay,
                                 const std::string& errorDescription, const std::string& adIdentifier) = 0;
    // Both texts are plain strings, with the error first and the identifier last; swapping them
    // still compiles.
    virtual void Invoke_OnAdHide(AdActionResultType responseResultType, const std::string& errorDescription,
                                 const std::string& adIdentifier) = 0;
    virtual void Invoke_OnAdClick(const std::string& adIdentifier) = 0;
    virtual void Invoke_OnAdExpire(std::int32_t delay, const std::string& adIdentifier) = 0;
};

MODULES_INTERFACE(IEventAds, "Modules.Advertising.IEventAds")

}  // namespace Modules::Advertising
