#pragma once

#include "core/system/Event.h"
#include "engine/runtime/Component.h"

// Notices the end of a share: the share sheet takes the focus while it is in front, so the focus
// coming back after a share means the share is over (finished or cancelled alike). A scene component.
class ShareCallbackReciever : public loom::Component {
public:
    using SharingCompleteEvent = Modules::General::Event<void(bool)>;
    // Raised with true when the application gets the focus back after a share.
    static inline SharingCompleteEvent OnSharingComplete;

    // A share is starting: the next loss of focus belongs to it.
    void ShareStartingForAndroid() { _waitingForSharingEnd = true; }

    bool WaitingForSharingEnd() const { return _waitingForSharingEnd; }
    bool LostFocusForSharing() const { return _lostFocusForSharing; }

protected:
    void OnApplicationFocus(bool hasFocus) override;

private:
    bool _waitingForSharingEnd = false;
    bool _lostFocusForSharing = false;
};
