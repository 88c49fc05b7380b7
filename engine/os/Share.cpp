/*
 * Stands in for a phone's share sheet by writing each share as a numbered JSON record in the
 * outbox, with its picture beside it. ShareText and ShareScreenshot both go through Record and
 * differ in the callback that produces the picture. Screenshots come from a capture function that
 * must be installed first; without one, sharing a screenshot fails. WriteJpeg stands apart and
 * saves a pixel buffer to a path of the caller's choice.
 */
#include "engine/os/Share.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <mutex>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/render/ShapeRasterizer.h"

#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"

namespace fs = std::filesystem;

namespace loom {

namespace {

std::mutex g_mutex;
Share::ScreenshotCapture g_capture;

// The next free record number of the outbox.
int NextNumber(const fs::path& outbox) {
    // Takes the first gap: with records 1 and 3 present it gives 2. Only the JSON names count, so
    // a number whose picture was written but whose record was not is used again. An error from
    // exists also ends the search.
    int n = 1;
    std::error_code ec;
    while (fs::exists(outbox / fmt::format("share-{}.json", n), ec)) ++n;
    return n;
}

// An empty image function means a share without a picture, recorded with an empty "image" field.
bool Record(const std::string& text, const std::string& title, const std::function<bool(const fs::path&)>& image,
            const std::string& extension) {
    const fs::path outbox = Share::OutboxFolder();
    std::error_code ec;
    fs::create_directories(outbox, ec);
    if (ec) {
        Log::Error(fmt::format("Share: cannot create {}: {}", outbox.string(), ec.message()));
        return false;
    }
    const int n = NextNumber(outbox);
    std::string imageName;
    if (image) {
        imageName = fmt::format("share-{}{}", n, extension);
        // The picture comes before the record, so a record is written only once the picture it
        // names is in place.
        if (!image(outbox / imageName)) return false;
    }
    const nlohmann::json record{{"text", text}, {"title", title}, {"image", imageName}};
    const fs::path path = outbox / fmt::format("share-{}.json", n);
    // The replace handler substitutes invalid UTF-8 in the text or title; the default one would
    // throw.
    if (!Files::WriteAtomically(path, record.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) {
        return false;
    }
    Log::Info(fmt::format("Share: \"{}\" ({}) written to {}", text, title, path.string()));
    return true;
}

}  // namespace

fs::path Share::OutboxFolder() { return Paths::DataFolder() / "outbox"; }

bool Share::ShareText(const std::string& text, const std::optional<fs::path>& imagePath,
                      const std::string& chooserTitle) {
    if (!imagePath) return Record(text, chooserTitle, {}, {});
    return Record(
        text, chooserTitle,
        [&](const fs::path& destination) {
            // Record runs this before it returns, so the captured references are still alive.
            auto bytes = Files::Read(*imagePath);
            if (!bytes) {
                Log::Error(fmt::format("Share: cannot read the picture {}", imagePath->string()));
                return false;
            }
            return Files::WriteAtomically(destination, *bytes);
        },
        imagePath->extension().string());
}

bool Share::ShareScreenshot(const std::string& text, const std::string& chooserTitle) {
    return Record(
        text, chooserTitle,
        [](const fs::path& destination) {
            if (CaptureScreenshot(destination)) return true;
            Log::Error("Share: the screenshot could not be taken");
            return false;
        },
        ".png");
}

void Share::SetScreenshotCapture(ScreenshotCapture capture) {
    std::lock_guard lock(g_mutex);
    g_capture = std::move(capture);
}

bool Share::CaptureScreenshot(const fs::path& pngPath) {
    ScreenshotCapture capture;
    {
        std::lock_guard lock(g_mutex);
        // Copied so that the capture runs without the mutex and may itself call
        // SetScreenshotCapture.
        capture = g_capture;
    }
    if (!capture) {
        Log::Warning("Share: no screenshot capture is set");
        return false;
    }
    return capture(pngPath);
}

bool Share::WriteJpeg(const AlphaImage& picture, const fs::path& path, int quality) {
    // SDL trusts the given dimensions, so a buffer that is too short would be read past its end.
    // The product is taken in size_t because it could overflow an int.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        Log::Error("Share: no picture to write to " + path.string());
        return false;
    }
    // The surface borrows the pixels instead of copying them, so picture must outlive it. The
    // pitch is in bytes, four to a pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()),
                                                              picture.width, picture.height, 32, picture.width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("Share: picture: ") + SDL_GetError());
        return false;
    }
    // "a.jpg" is first written as "a.jpg.tmp" in the same folder, so the rename stays on one file
    // system and readers never see a half-written picture.
    fs::path temporary = path;
    temporary += ".tmp";
    const bool written = IMG_SaveJPG(surface, temporary.string().c_str(), std::clamp(quality, 1, 100)) == 0;
    SDL_FreeSurface(surface);
    std::error_code error;
    if (written) fs::rename(temporary, path, error);
    if (!written || error) {
        fs::remove(temporary, error);
        Log::Error("Share: the picture could not be written to " + path.string());
        return false;
    }
    return true;
}

}  // namespace loom
