#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace loom {

struct AlphaImage;

// The share sheet. The desktop has none: what would be shared goes into the "outbox" folder of the
// data folder, one "share-<n>.json" record ({"text", "title", "image"}) per share with its picture
// copied beside it as "share-<n>.<extension>". Main thread only.
class Share {
public:
    // Shares a text, with a picture file when imagePath is given. False, with an error line, when the
    // picture cannot be read or the outbox cannot be written.
    static bool ShareText(const std::string& text, const std::optional<std::filesystem::path>& imagePath,
                          const std::string& chooserTitle);

    // Shares a text with a capture of the current screen, taken by the screenshot capture the renderer
    // supplies. False when no capture is set or it fails.
    static bool ShareScreenshot(const std::string& text, const std::string& chooserTitle);

    // Writes the current frame as PNG to the given path; true on success. Set by the presentation layer.
    using ScreenshotCapture = std::function<bool(const std::filesystem::path& pngPath)>;
    static void SetScreenshotCapture(ScreenshotCapture capture);
    static bool CaptureScreenshot(const std::filesystem::path& pngPath);

    static std::filesystem::path OutboxFolder();

    // Writes an ARGB picture as a JPEG file of the given quality (1-100), beside the final name first
    // and then moved in place, so a half-written picture is never shared. False, with an error line,
    // when the picture is empty or cannot be written (nothing is left behind then).
    static bool WriteJpeg(const AlphaImage& picture, const std::filesystem::path& path, int quality);
};

}  // namespace loom
