/*
 * Connects the Java network plug-in to the shared status setter: construction hands it a proxy
 * taking one int, whose reports go on through ReportNetworkStatus, while GetNetworkStatus asks the
 * plug-in directly.
 */
#include "platform/networking/ReachabilityAndroid.h"

#include "platform/qbkit/QbAndroidJavaCallback.h"
#include "platform/qbkit/QbAndroidJavaSingletone.h"

namespace Modules::Networking {

using Plugin = General::QbAndroidJavaSingletone<ReachabilityAndroid>;

ReachabilityAndroid::ReachabilityAndroid(Setter setter) : Reachability(std::move(setter)) {
    Plugin::RegisterClassName(ClassName);
    auto proxy = General::QbAndroidJavaCallback::ProxyCallback(std::function<void(int)>(&NetworkReachabilityChanged), -1);
    Plugin::CallStatic(MethodInit, proxy.AsArgument());
}

NetworkStatus ReachabilityAndroid::GetNetworkStatus() {
    return static_cast<NetworkStatus>(Plugin::CallStatic<std::int32_t>(MethodGetNetworkStatus));
}

// The cast relies on the plug-in using the enum's own numbers: 2 arrives as ReachableViaWiFi.
void ReachabilityAndroid::NetworkReachabilityChanged(int status) { ReportNetworkStatus(static_cast<NetworkStatus>(status)); }

}  // namespace Modules::Networking
