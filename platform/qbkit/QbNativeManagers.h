#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/system/Delegate.h"
#include "core/system/Event.h"
#include "engine/runtime/Component.h"

namespace Modules::General {

// Managers of the plug-in set that have no native counterpart on this platform: they keep what they
// are given and answer fixed values.
class QbMemoryWarningManager {
public:
    using QbMemoryManagerDelegate = Delegate<void()>;
    static void Initialize();
    static bool IsInitialized();
    static void RegisterMemoryWarning(const QbMemoryManagerDelegate& callback);
    static void UnregisterMemoryWarning(const QbMemoryManagerDelegate& callback);
    // Runs the registered callbacks (nothing native calls it).
    static void MemoryWarningCallback();
};

class QbRatePopupManager {
public:
    static bool IsAvalaiblePopUp() { return false; }
    static void ShowPopUp() {}
};

class QbSwipeHandlerManager {
public:
    static void Update() {}
    static std::string PopHistory() { return ""; }
};

class QbSystemSharingManager {
public:
    static void Share(const std::string&, const std::string&, const std::string&) {}
    static void Share(const std::string&, const std::vector<unsigned char>&, int, int, const std::string&) {}
};

class QbTextureManager {
public:
    static void RuntimeInitialize() {}

    struct TextureInfo {
        bool exist = false;
        int width = 0;
        int height = 0;
    };
    using TextureCallback = std::function<void(void* textureId, void* texturePointer)>;

    // The external loader of a texture manager this platform does not have.
    class QbTextureLoader {
    public:
        void Init(TextureCallback callbackLoad, TextureCallback callbackFail);
        TextureInfo GetInfo(const std::string&) const { return {}; }
        void* LoadTexture(const std::string&, bool) { return nullptr; }
        void* LoadTextureAsync(const std::string&, bool) { return nullptr; }
        void ReleaseTexture(void*) {}
        void Deinit();
        void OnTextureLoad(void* textureId, void* texturePointer) const;
        void OnTextureFail(void* textureId, void* texturePointer) const;

    private:
        TextureCallback callbackTextureLoad_, callbackTextureFail_;
    };
};

}  // namespace Modules::General

namespace Modules::Utilities {

class QbApplicationVersionComparator final : public loom::Component {
public:
    // The negation of the activity's need-update flag.
    bool IsCurrentGameVersionLatest() const;
};

class QbApplicationWebViewController final : public loom::Component {
public:
    // Opens the link with the system's opener; the title is not used.
    void ShowUrlInApplication(const std::string& url, const std::string& title);
};

class QbCountryCodeRegister final : public loom::Component {
public:
    std::string LocalPlayerCountryCode() const { return "BY"; }
};

}  // namespace Modules::Utilities
