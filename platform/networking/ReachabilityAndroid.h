#pragma once

#include "platform/networking/Reachability.h"

namespace Modules::Networking {

// The network plug-in's source (com.qbkit.QbNetworkReachability.QbNetworkReachability): registers a
// callback of one int at creation, which the plug-in calls with the new status on its own thread.
class ReachabilityAndroid final : public Reachability {
public:
    static constexpr const char* AnchorName = "ReachabilityAndroid";
    static constexpr const char* ClassName = "QbNetworkReachability";
    static constexpr const char* MethodInit = "QbNetworkReachabilityInit";
    static constexpr const char* MethodGetNetworkStatus = "QbNetworkReachabilityNetworkStatus";

    // Plug-in failures reach the caller.
    explicit ReachabilityAndroid(Setter networkStatusSetter);
    NetworkStatus GetNetworkStatus() override;

    static void NetworkReachabilityChanged(int status);
};

}  // namespace Modules::Networking
