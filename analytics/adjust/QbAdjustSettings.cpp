/*
 * Builds the name-to-token map from the asset's token list at the first lookup and then keeps it,
 * so a later change to the list has no effect on lookups.
 */
#include "analytics/adjust/QbAdjustSettings.h"

#include "engine/os/Log.h"

namespace Modules::Adjust {

const std::map<std::string, std::string>& QbAdjustSettings::GetEventTokens() const {
    if (!eventTokens_) {
        std::map<std::string, std::string> tokens;
        for (const auto& entry : eventTokenList) {
            if (!tokens.emplace(entry.eventName, entry.eventToken).second) {
                loom::Log::Error("[AdjustManager] eventToken with name: " + entry.eventName + " already exists!");
            }
        }
        eventTokens_ = std::move(tokens);
    }
    return *eventTokens_;
}

}  // namespace Modules::Adjust
