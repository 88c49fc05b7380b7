/*
 * Maps the class names used in the settings to pairs of functions, so that consent code can reach
 * a back-end without depending on its class.
 */
#include "ads/privacy/ConsentReceivers.h"

#include "analytics/adjust/QbAdjustManager.h"
#include "analytics/firebase/FirebaseManager.h"

namespace Modules::Max {

ConsentReceivers ConsentReceivers::Shipped() {
    ConsentReceivers receivers;
    receivers.Add("Modules.Firebase.FirebaseManager, Modules.Firebase",
                  {[] { return std::optional<std::string>(Firebase::FirebaseManager::GetVendorId()); },
                   [](bool consent) { Firebase::FirebaseManager::SetUserConsent(consent); }});
    receivers.Add("Modules.Adjust.QbAdjustManager, Modules.Adjust",
                  {[] { return std::optional<std::string>(Adjust::QbAdjustManager::GetVendorId()); },
                   [](bool consent) { Adjust::QbAdjustManager::SetUserConsent(consent); }});
    return receivers;
}

ConsentReceivers& ConsentReceivers::Add(std::string name, ConsentReceiver receiver) {
    // A second receiver under the same name replaces the first.
    receivers_[std::move(name)] = std::move(receiver);
    return *this;
}

// The pointer refers into the map: it must not outlive the registry, and null means the name is
// not entered.
const ConsentReceiver* ConsentReceivers::Find(const std::string& name) const {
    auto found = receivers_.find(name);
    return found == receivers_.end() ? nullptr : &found->second;
}

}  // namespace Modules::Max
