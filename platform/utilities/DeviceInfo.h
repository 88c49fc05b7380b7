#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/system/CancellationToken.h"
#include "core/system/Task.h"

namespace Modules::General::HelperClasses {

// The installation's stable, hashed device id: 40 lower-case hexadecimal characters (SHA-1 of the
// engine's device identifier, lower-cased, with a fixed salt), computed once and kept in the preference
// store under "deviceIdKey". Safe from any thread.
class DeviceInfo {
public:
    DeviceInfo() = delete;

    static constexpr const char* DeviceIdKey = "deviceIdKey";
    // Fixed for ever: it shapes every id computed on a new installation.
    static constexpr const char* DeviceIdHashSalt = "q7m2v9k4t1x8c3w6p0r5z2n8j4h6b1d9";
    static constexpr const char* DefaultAdvertisingId = "00000000-0000-0000-0000-000000000000";

    // Hands the device id to callback (when given), synchronously on the caller's thread. When the
    // engine's identifier is empty a random id is made once (with a warning) and kept like any other, so
    // such devices do not all share the digest of the salt alone.
    static void RequestDeviceId(const std::function<void(const std::string&)>& callback);
    // The same id as a task. The request answers at once, so no wait happens and `delay` is not used; a
    // cancelled token gives a cancelled task.
    static Task<std::string> RequestDeviceIdAsync(std::int32_t delay, CancellationToken token = {});
    // The engine's device identifier, unchanged.
    static std::string UUID();
    // The system's release text: the static field "RELEASE" of android.os.Build$VERSION, read on the
    // calling thread (attached around the read when the JVM does not know it); "" for null. A Java
    // failure reaches the caller as JavaException.
    static std::string OperationSystemVersion();

    // Tests: replaces the engine's identifier (empty function: the engine's), forgets the cached id.
    static void SetDeviceIdentifierSourceForTests(std::function<std::string()> source);
    static void ResetForTests();
};

}  // namespace Modules::General::HelperClasses
