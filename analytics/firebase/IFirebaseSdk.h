#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Modules::Firebase {

// One event parameter as the SDK takes it: a 64-bit integer, a 64-bit float or a text.
struct FirebaseParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;

    bool operator==(const FirebaseParameter&) const = default;
};

// A request for the installation id that completes some time after it was made.
class IFirebaseInstallationIdRequest {
public:
    virtual ~IFirebaseInstallationIdRequest() = default;
    virtual bool IsCompleted() const = 0;
    // The id once completed; none when the request completed without one.
    virtual std::optional<std::string> Result() const = 0;
};

// The operations of the Firebase SDK this system uses: our own seam, so the back-end runs against a
// local stand-in (LocalFirebaseSdk) on this machine.
class IFirebaseSdk {
public:
    virtual ~IFirebaseSdk() = default;

    // The dependency check and fix; "Available" when the SDK can be used, else the status's name.
    virtual std::string CheckAndFixDependencies() = 0;
    virtual void SetLogLevelDebug() = 0;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;

    virtual void CrashlyticsSetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void CrashlyticsSetUserId(const std::string& id) = 0;
    virtual void CrashlyticsLogException(const std::string& message) = 0;
    virtual void CrashlyticsLog(const std::string& message) = 0;

    virtual std::shared_ptr<IFirebaseInstallationIdRequest> GetInstallationIdAsync() = 0;
};

}  // namespace Modules::Firebase
