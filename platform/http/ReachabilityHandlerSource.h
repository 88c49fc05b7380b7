#pragma once

#include "platform/http/TaskExtensions.h"
#include "platform/networking/Reachability.h"

namespace Http {

// Binds the waiter to the platform's reachability handler instead of the engine's flag:
//   Http::SetInternetReachabilitySource(std::make_shared<Http::ReachabilityHandlerSource>());
class ReachabilityHandlerSource final : public IInternetReachabilitySource {
public:
    // The process's handler.
    ReachabilityHandlerSource() : handler_(Modules::Networking::ReachabilityHandler::Instance()) {}
    explicit ReachabilityHandlerSource(Modules::Networking::ReachabilityHandler& handler) : handler_(handler) {}

    bool IsInternetReachable() const override {
        return handler_.GetNetworkStatus() != Modules::Networking::NetworkStatus::NotReachable;
    }

private:
    Modules::Networking::ReachabilityHandler& handler_;
};

}  // namespace Http
