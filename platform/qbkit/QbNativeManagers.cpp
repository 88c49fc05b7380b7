/*
 * Holds the memory-warning callbacks in one process-wide event and a texture loader's two
 * callbacks in the loader object itself. The two utility components keep no state: one reads the
 * activity's update flag, the other hands its link to the system opener.
 */
#include "platform/qbkit/QbNativeManagers.h"

#include <atomic>

#include "engine/os/Os.h"
#include "platform/qbkit/QbActivity.h"

namespace Modules::General {

namespace {
std::atomic<bool> memoryInitialized{false};
Event<void()> onMemoryWarning;
}  // namespace

void QbMemoryWarningManager::Initialize() { memoryInitialized = true; }
bool QbMemoryWarningManager::IsInitialized() { return memoryInitialized.load(); }

void QbMemoryWarningManager::RegisterMemoryWarning(const QbMemoryManagerDelegate& callback) {
    // Registering counts as initialising, so callers need no earlier Initialize; IsInitialized
    // also turns true after a mere removal.
    memoryInitialized = true;
    onMemoryWarning.Add(callback);
}

void QbMemoryWarningManager::UnregisterMemoryWarning(const QbMemoryManagerDelegate& callback) {
    memoryInitialized = true;
    onMemoryWarning.Remove(callback);
}

void QbMemoryWarningManager::MemoryWarningCallback() { onMemoryWarning.Invoke(); }

void QbTextureManager::QbTextureLoader::Init(TextureCallback callbackLoad, TextureCallback callbackFail) {
    callbackTextureLoad_ = std::move(callbackLoad);
    callbackTextureFail_ = std::move(callbackFail);
}

// Clearing both functions also releases whatever they captured; later load or fail reports do
// nothing until the next Init.
void QbTextureManager::QbTextureLoader::Deinit() {
    callbackTextureLoad_ = nullptr;
    callbackTextureFail_ = nullptr;
}

void QbTextureManager::QbTextureLoader::OnTextureLoad(void* textureId, void* texturePointer) const {
    // Calling an empty std::function throws std::bad_function_call, so this test is what makes a
    // report before Init harmless.
    if (callbackTextureLoad_) callbackTextureLoad_(textureId, texturePointer);
}

void QbTextureManager::QbTextureLoader::OnTextureFail(void* textureId, void* texturePointer) const {
    if (callbackTextureFail_) callbackTextureFail_(textureId, texturePointer);
}

}  // namespace Modules::General

namespace Modules::Utilities {

bool QbApplicationVersionComparator::IsCurrentGameVersionLatest() const { return !General::QbActivity::IsNeedUpdate(); }

void QbApplicationWebViewController::ShowUrlInApplication(const std::string& url, const std::string&) { loom::Os::OpenUrl(url); }

}  // namespace Modules::Utilities
