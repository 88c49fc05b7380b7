#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace Modules::General::Utilities {

// The application's static splash picture as read from the package: the PNG bytes and the picture's
// size from its header (the caller decodes and frees it).
struct SplashTexture {
    std::string png;
    int width = 0;
    int height = 0;
};

class ISplashHelper {
public:
    virtual ~ISplashHelper() = default;
    // Width and height in screen pixels at which the platform shows the splash.
    virtual loom::Vec2 SplashSize() const = 0;
    virtual std::shared_ptr<SplashTexture> LoadSplash() = 0;
    virtual void UnloadSplash(const std::shared_ptr<SplashTexture>& texture) = 0;
};

class SplashHelperUtility {
public:
    // The size at which a picture of textureSize shows on the current screen for a splash type: 0 keeps
    // its size unless larger than the screen, 1 fits it whole, 2 fills the screen. Another type raises
    // ArgumentException "Splash type with value {0} not implemented!".
    static loom::Vec2 CalculateSplashSize(loom::Vec2 textureSize, int splashType);
    static void CheckSplashType(int splashType);
};

// The package's splash: res/drawable/splash.png beside the streaming assets' folder, its mode from the
// application manifest's meta-data (the utilities plug-in). The type is checked before the picture is
// read; a missing or unreadable picture gives none and leaves SplashSize as it was.
class SplashHelperAndroid final : public ISplashHelper {
public:
    static constexpr const char* GetMetaDataMethodName = "UtilitiesGetMetaDataInt";
    static constexpr const char* SplashMetaDataKey = "loom.splash.mode";
    static constexpr const char* SplashFileName = "splash.png";

    loom::Vec2 SplashSize() const override { return splashSize_; }
    std::shared_ptr<SplashTexture> LoadSplash() override;
    void UnloadSplash(const std::shared_ptr<SplashTexture>&) override {}

    // The width and height of a PNG from its header; none when the bytes are not a PNG.
    static std::shared_ptr<SplashTexture> FromPng(std::string bytes);

private:
    loom::Vec2 splashSize_{0, 0};
};

// Raises NotSupportedException from every operation.
class SplashHelperDummy final : public ISplashHelper {
public:
    loom::Vec2 SplashSize() const override;
    std::shared_ptr<SplashTexture> LoadSplash() override;
    void UnloadSplash(const std::shared_ptr<SplashTexture>&) override;
};

class SplashHelper final : public ISplashHelper {
public:
    loom::Vec2 SplashSize() const override { return Implementor().SplashSize(); }
    std::shared_ptr<SplashTexture> LoadSplash() override { return Implementor().LoadSplash(); }
    void UnloadSplash(const std::shared_ptr<SplashTexture>& texture) override { Implementor().UnloadSplash(texture); }

private:
    ISplashHelper& Implementor() const;
    mutable std::unique_ptr<ISplashHelper> splashHelperImplementor_;
};

enum class PlatformSplashOrientation { Universal = 0, Portrait = 1, Landscape = 2 };

// One splash slot of a platform, for build tooling.
struct PlatformSplash {
    PlatformSplash(std::string serializedPropertyName, std::string description, int width, int height, int targetDevice,
                   PlatformSplashOrientation orientation);
    PlatformSplash(std::string serializedPropertyName, std::string description, int targetDevice,
                   PlatformSplashOrientation orientation);

    std::string Description, SerializedPropertyName;
    int Width = 0, Height = 0, TargetDevice = 0;
    PlatformSplashOrientation Orientation = PlatformSplashOrientation::Universal;
    std::shared_ptr<SplashTexture> Texture;

    bool HasFixedSize() const { return Width > 0 && Height > 0; }
    // "Phone (1080x1920, Portrait)", "(Landscape)".
    std::string ToString() const;
};

}  // namespace Modules::General::Utilities
