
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

}  // namespace

std::filesystem::path StatePersister::SharePicturePath() { return loom::Paths::DataFolder() / "icon.jpg"; }

void StatePersister::Share(const std::string& shareText, ShareCallback callback) {
    pendingShareCallback_ = std::move(callback);
    if (!listeningForShareEnd_) {
        ShareCallbackReciever::OnSharingComplete += {this, &StatePersister::OnSharingComplete};
        listeningForShareEnd_ = true;
    }
    if (ShareCallbackReciever* reciever = _shareCallbackReciever.Get()) reciever->ShareStartingForAndroid();

    if (!Share(shareText, false)) {
        OnSharingComplete(false);
        return;
    }
    // Without a sheet in front the share is over once it was handed on.
    if (!shareSheetTakesFocus_) ShareCallbackReciever::OnSharingComplete.Invoke(true);
}

void StatePersister::OnSharingComplete(bool finished) {
    StopListeningForShareEnd();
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
        if (!std::filesystem::exists(path, error) && !WriteSharePicture(path)) return false;
        opened = loom::Share::ShareText(shareText, path, std::string(kShareChooserTitle));
    }
    if (!opened) return false;
    if (Zv::TimeManager* clock = Zv::TimeManager::Instance()) clock->ResetTimeStampForKey(kLastSharingTimer);
    return true;
}

void StatePersister::ShareAskFriends() { Share(Localization::GetTranslation("ShareAskFriends"), true); }

bool StatePersister::WriteSharePicture(const std::filesystem::path& path) const {
    if (!_imageToShare) {
        loom::Log::Error("SP: no picture to share");
        return false;
    }
    return loom::Share::WriteJpeg(*_imageToShare, path, kSharePictureQuality);
}
