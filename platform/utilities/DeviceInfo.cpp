/*
 * Produces one stable device id and keeps it in two places, a string in memory and the preference
 * store. Both request forms go through KnownDeviceId, which looks in memory, then in the store,
 * and computes a new id only when both are empty. One mutex covers that whole sequence. The system
 * version is read separately through Java and is not cached.
 */
#include "platform/utilities/DeviceInfo.h"

#include <algorithm>
#include <mutex>

#include "core/helpers/CustomDebug.h"
#include "engine/os/Crypto.h"
#include "core/runtime/ThreadDispatcher.h"
#include "engine/os/Os.h"
#include "platform/jni/JavaClass.h"
#include "platform/utilities/HashUtilities.h"
#include "platform/utilities/StorageUtility.h"

namespace Modules::General::HelperClasses {

namespace {
// Guards both deviceId and identifierSource.
std::mutex deviceIdMutex;
std::string deviceId;
std::function<std::string()> identifierSource;

// Changes ASCII letters only, so the result does not depend on the locale: "AB-1f" becomes
// "ab-1f".
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// The lock is held from the first look to the save, so two first callers cannot each make a
// different random id. The identifier source runs under it and must not ask for the device id
// itself.
std::string KnownDeviceId() {
    std::lock_guard lock(deviceIdMutex);
    if (!deviceId.empty()) return deviceId;
    deviceId = Utilities::StorageUtility::StorageUtility::Instance().Load(DeviceInfo::DeviceIdKey);
    if (!deviceId.empty()) return deviceId;
    std::string identifier = Lower(identifierSource ? identifierSource() : DeviceInfo::UUID());
    if (identifier.empty()) {
        CustomDebug::Write(LogLevel::Warning, "DeviceInfo: the device has no identifier; a random device id is made and kept");
        // 20 random bytes give 40 hexadecimal characters, which are then hashed like a real
        // identifier.
        identifier = loom::Crypto::Hex(loom::Crypto::RandomBytes(20));
    }
    deviceId = HashUtilities::Sha1Hash(identifier, DeviceInfo::DeviceIdHashSalt);
    // Without this save a random identifier would give a different id at the next start.
    Utilities::StorageUtility::StorageUtility::Instance().Save(DeviceInfo::DeviceIdKey, deviceId);
    return deviceId;
}
}  // namespace

void DeviceInfo::RequestDeviceId(const std::function<void(const std::string&)>& callback) {
    // The lock is released before the callback runs, so the callback may request the id again.
    const std::string id = KnownDeviceId();
    if (callback) callback(id);
}

Task<std::string> DeviceInfo::RequestDeviceIdAsync(std::int32_t delay, CancellationToken token) {
    // The request answers synchronously, so no wait is needed; a cancelled token still cancels.
    (void)delay;
    if (token.IsCancellationRequested()) return Task<std::string>::FromCanceled();
    return Task<std::string>::FromResult(KnownDeviceId());
}

std::string DeviceInfo::UUID() { return loom::Os::DeviceUniqueIdentifier(); }

std::string DeviceInfo::OperationSystemVersion() {
    std::string release;
    ThreadDispatcher::CheckThreadAttach(
        [&] { release = Jni::JavaClass::ForName("android.os.Build$VERSION").GetStaticString("RELEASE").value_or(""); });
    return release;
}

void DeviceInfo::SetDeviceIdentifierSourceForTests(std::function<std::string()> source) {
    std::lock_guard lock(deviceIdMutex);
    identifierSource = std::move(source);
    // Only the copy in memory is dropped: an id still in the store is found before the new source
    // is asked.
    deviceId.clear();
}

void DeviceInfo::ResetForTests() {
    std::lock_guard lock(deviceIdMutex);
    deviceId.clear();
}

}  // namespace Modules::General::HelperClasses
