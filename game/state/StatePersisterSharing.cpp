
/*
 * Shares a text with either a picture file or a screenshot, and reports the end of the share to
 * the caller. The Share overload with a callback listens to a static completion event, then hands
 * the work to the overload that opens the share. Whether the share fails, completes at once or
 * ends later through the event, OnSharingComplete drops the subscription and calls the pending
 * callback. The picture file is written when it is missing, from the given image or from one drawn
 * here.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/Share.h"
#include "game/services/Localization.h"
#include "game/services/TimeManager.h"
#include "game/state/MyDebug.h"
#include "game/state/ShareCallbackReciever.h"
#include "game/state/StatePersister.h"

namespace {

constexpr int kSharePictureQuality = 75;

// The game's picture shared with texts when none was given: the letter circle on its plate, drawn
// in the light look's colours.
std::shared_ptr<const loom::AlphaImage> DrawnSharePicture() {
    constexpr int kSize = 256;
    constexpr std::uint32_t kBackground = 0xFF34302C, kPlate = 0xFFF3EEE4, kLetter = 0xFF34302C, kAccent = 0xFFE0533D;
    auto image = std::make_shared<loom::AlphaImage>();
    image->width = image->height = kSize;
    image->pixels.assign(static_cast<std::size_t>(kSize) * kSize, kBackground);
    auto blend = [](std::uint32_t under, std::uint32_t over, float a) {
        auto channel = [&](int shift) {
            const float u = static_cast<float>((under >> shift) & 0xFF), o = static_cast<float>((over >> shift) & 0xFF);
            // Adding 0.5 rounds to the nearest value: going from 52 to 243 at a = 0.5 gives 147.5,
            // which is stored as 148.
            return static_cast<std::uint32_t>(u + (o - u) * a + 0.5f) << shift;
        };
        return 0xFF000000u | channel(16) | channel(8) | channel(0);
    };
    auto disc = [&](float cx, float cy, float r, std::uint32_t color) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Distance is measured from the pixel's middle. For r = 16, a pixel at distance
                // 15.5 is fully covered, one at 16 is half covered and one at 16.5 is left alone.
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);  // one pixel of soft edge
                if (a > 0) {
                    std::uint32_t& p = image->pixels[static_cast<std::size_t>(y) * kSize + x];
                    p = blend(p, color, a);
                }
            }
    };
    constexpr float kCentre = kSize / 2.0f;
    // Later discs paint over earlier ones, so the plate comes first. The six discs reach 64 + 24 =
    // 88 from the centre, inside the plate's 104, and neighbours stand 64 apart, which leaves a
    // gap of 16 between them.
    disc(kCentre, kCentre, 104, kPlate);
    for (int i = 0; i < 6; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 3.0f;
        disc(kCentre + 64 * std::cos(angle), kCentre + 64 * std::sin(angle), 24, kLetter);
    }
    disc(kCentre, kCentre, 16, kAccent);
    return image;
}

}  // namespace

std::filesystem::path StatePersister::SharePicturePath() { return loom::Paths::DataFolder() / "icon.jpg"; }

void StatePersister::Share(const std::string& shareText, ShareCallback callback) {
    // One callback is kept at a time: a new share started before the last one ended replaces it.
    pendingShareCallback_ = std::move(callback);
    // The flag keeps a repeated share from adding the handler twice, which would leave one behind
    // after a single removal.
    if (!listeningForShareEnd_) {
        ShareCallbackReciever::OnSharingComplete += {this, &StatePersister::OnSharingComplete};
        listeningForShareEnd_ = true;
    }
    if (ShareCallbackReciever* reciever = _shareCallbackReciever.Get()) reciever->ShareStartingForAndroid();

    if (!Share(shareText, false)) {
        // A failed start is reported directly, not through the event, so other listeners do not
        // hear of it.
        OnSharingComplete(false);
        return;
    }
    // Without a sheet in front the share is over once it was handed on.
    if (!shareSheetTakesFocus_) ShareCallbackReciever::OnSharingComplete.Invoke(true);
}

void StatePersister::OnSharingComplete(bool finished) {
    StopListeningForShareEnd();
    // Everything is reset before the call, so a callback that starts another share keeps its new
    // subscription and callback.
    ShareCallback callback = std::move(pendingShareCallback_);
    pendingShareCallback_ = nullptr;
    if (callback) callback(finished);
}

void StatePersister::StopListeningForShareEnd() {
    if (!listeningForShareEnd_) return;
    ShareCallbackReciever::OnSharingComplete -= {this, &StatePersister::OnSharingComplete};
    listeningForShareEnd_ = false;
}

bool StatePersister::Share(const std::string& shareText, bool attachScreenshot) {
    MyDebug::Log("SP: Starting sharing");
    bool opened = false;
    if (attachScreenshot) {
        opened = loom::Share::ShareScreenshot(shareText, std::string(kShareChooserTitle));
    } else {
        const std::filesystem::path path = SharePicturePath();
        std::error_code error;
        // The error_code overload does not throw; if the check fails it answers false and the
        // picture is written again. A file already there is used as it is.
        if (!std::filesystem::exists(path, error) && !WriteSharePicture(path)) return false;
        opened = loom::Share::ShareText(shareText, path, std::string(kShareChooserTitle));
    }
    if (!opened) return false;
    // The timer restarts only once the share has opened, so a failed attempt leaves it untouched.
    if (Zv::TimeManager* clock = Zv::TimeManager::Instance()) clock->ResetTimeStampForKey(kLastSharingTimer);
    return true;
}

void StatePersister::ShareAskFriends() { Share(Localization::GetTranslation("ShareAskFriends"), true); }

bool StatePersister::WriteSharePicture(const std::filesystem::path& path) const {
    // The static is drawn once, at the first call, and kept for later ones, even if that call uses
    // _imageToShare.
    static const std::shared_ptr<const loom::AlphaImage> drawn = DrawnSharePicture();
    const std::shared_ptr<const loom::AlphaImage>& picture = _imageToShare ? _imageToShare : drawn;
    if (!picture) {
        loom::Log::Error("SP: no picture to share");
        return false;
    }
    return loom::Share::WriteJpeg(*picture, path, kSharePictureQuality);
}
