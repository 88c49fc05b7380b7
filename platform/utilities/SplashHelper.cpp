/*
 * Reads a PNG splash picture from the package and works out how large it appears on the screen.
 * Calls on SplashHelper are forwarded to an Android implementor, whose LoadSplash asks the Java
 * side for the display mode, reads the file, takes the dimensions from the PNG header and stores
 * the resulting size. SplashSize only returns that stored value, so it is zero until a load has
 * succeeded. PlatformSplash stands apart from this path: it describes one splash slot and formats
 * it as a label.
 */
#include "platform/utilities/SplashHelper.h"

#include <algorithm>
#include <cctype>

#include "core/helpers/CustomDebug.h"
#include "core/helpers/PathUtils.h"
#include "core/system/Exceptions.h"
#include "core/system/StringFormat.h"
#include "engine/os/Files.h"
#include "engine/os/Paths.h"
#include "engine/ui/Screen.h"
#include "platform/qbkit/QbAndroidJavaSingletone.h"
#include "platform/utilities/AdvertisingIdentifierService.h"

namespace Modules::General::Utilities {

void SplashHelperUtility::CheckSplashType(int splashType) {
    if (splashType < 0 || splashType > 2) throw ArgumentException(StringFormat("Splash type with value {0} not implemented!", splashType));
}

loom::Vec2 SplashHelperUtility::CalculateSplashSize(loom::Vec2 textureSize, int splashType) {
    CheckSplashType(splashType);
    // Each ratio says how many times larger than the screen the picture is on that axis, so
    // dividing by it makes that axis match the screen exactly.
    const float widthRatio = textureSize.x / static_cast<float>(loom::Screen::Width());
    const float heightRatio = textureSize.y / static_cast<float>(loom::Screen::Height());
    float ratio = 1;
    switch (splashType) {
        // A 500x250 picture on a 1000x1000 screen has ratios 0.5 and 0.25. Type 0 stops at 1 and
        // keeps 500x250, type 1 divides by 0.5 for 1000x500, and type 2 divides by 0.25 for
        // 2000x1000, which overflows sideways.
        case 0: ratio = std::max({widthRatio, heightRatio, 1.0f}); break;
        case 1: ratio = std::max(widthRatio, heightRatio); break;
        default: ratio = std::min(widthRatio, heightRatio); break;
    }
    return {textureSize.x / ratio, textureSize.y / ratio};
}

std::shared_ptr<SplashTexture> SplashHelperAndroid::FromPng(std::string bytes) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the signature (8), the chunk length (4), the "IHDR" tag at 12, the width at
    // 16 and the height at 20. The size test comes first because the later reads rely on it.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin(),
                                         [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }) ||
        bytes.compare(12, 4, "IHDR") != 0)
        return nullptr;
    const auto be32 = [&](std::size_t at) {
        // PNG stores numbers with the highest byte first: 00 00 04 38 gives 1080. The step through
        // unsigned char keeps bytes of 0x80 and above from being sign-extended into the higher
        // bits.
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    const std::uint32_t width = be32(16), height = be32(20);
    // Sides from 1 to 65536 pass, so the casts to int below cannot overflow.
    if (width == 0 || height == 0 || width > (1u << 16) || height > (1u << 16)) return nullptr;
    auto texture = std::make_shared<SplashTexture>();
    texture->width = static_cast<int>(width);
    texture->height = static_cast<int>(height);
    // The header must be read before this move, because be32 looks into bytes by reference.
    texture->png = std::move(bytes);
    return texture;
}

std::shared_ptr<SplashTexture> SplashHelperAndroid::LoadSplash() {
    // The type first: an unknown one fails before anything is read or made.
    const int splashType = QbAndroidJavaSingletone<Utilities>::CallStatic<std::int32_t>(GetMetaDataMethodName, SplashMetaDataKey);
    SplashHelperUtility::CheckSplashType(splashType);
    const std::string folder = PathUtils::RemoveLastPathComponent(loom::Paths::StreamingAssetsFolder().string());
    std::string path = folder;
    path.append("/res/drawable/").append(SplashFileName);
    auto bytes = loom::Files::Read(path);
    if (!bytes) {
        CustomDebug::Log("Splash: no picture at " + path);
        return nullptr;
    }
    auto texture = FromPng(std::move(*bytes));
    if (!texture) {
        CustomDebug::Write(LogLevel::Warning, "Splash: " + path + " is not a PNG picture");
        return nullptr;
    }
    // Measured against the screen as it is now; a later change of screen size has no effect until
    // the next load.
    splashSize_ = SplashHelperUtility::CalculateSplashSize({static_cast<float>(texture->width), static_cast<float>(texture->height)},
                                                            splashType);
    return texture;
}

loom::Vec2 SplashHelperDummy::SplashSize() const { throw NotSupportedException("The method or operation is not implemented."); }
std::shared_ptr<SplashTexture> SplashHelperDummy::LoadSplash() { throw NotSupportedException("The method or operation is not implemented."); }
void SplashHelperDummy::UnloadSplash(const std::shared_ptr<SplashTexture>&) {
    throw NotSupportedException("The method or operation is not implemented.");
}

// The implementor is made on first use and then kept, so the size stored by a load is still there
// for a later SplashSize call. The member is mutable because this method is const.
ISplashHelper& SplashHelper::Implementor() const {
    if (!splashHelperImplementor_) splashHelperImplementor_ = std::make_unique<SplashHelperAndroid>();
    return *splashHelperImplementor_;
}

PlatformSplash::PlatformSplash(std::string serializedPropertyName, std::string description, int width, int height, int targetDevice,
                               PlatformSplashOrientation orientation)
    : Description(std::move(description)),
      SerializedPropertyName(std::move(serializedPropertyName)),
      Width(width),
      Height(height),
      TargetDevice(targetDevice),
      Orientation(orientation) {}

// The zero size makes HasFixedSize false, so ToString leaves the dimensions out.
PlatformSplash::PlatformSplash(std::string serializedPropertyName, std::string description, int targetDevice,
                               PlatformSplashOrientation orientation)
    : PlatformSplash(std::move(serializedPropertyName), std::move(description), 0, 0, targetDevice, orientation) {}

std::string PlatformSplash::ToString() const {
    std::string text;
    // An empty description counts as blank too, since all_of is true for an empty range. The
    // unsigned char parameter matters because isspace is undefined for negative values.
    const bool blank = std::all_of(Description.begin(), Description.end(), [](unsigned char c) { return std::isspace(c); });
    if (!blank) text.append(Description).append(" ");
    // Tells whether the bracket is already open, which decides between ", " and "(" for the
    // orientation and whether a closing bracket is needed.
    bool opened = false;
    if (HasFixedSize()) {
        text.append("(").append(std::to_string(Width)).append("x").append(std::to_string(Height));
        opened = true;
    }
    if (Orientation != PlatformSplashOrientation::Universal) {
        text.append(opened ? ", " : "(");
        text.append(Orientation == PlatformSplashOrientation::Portrait ? "Portrait" : "Landscape");
        opened = true;
    }
    if (opened) text.append(")");
    return text;
}

}  // namespace Modules::General::Utilities
