/*
 * Two flags turn focus changes into one report per share: an announced share arms the first,
 * losing focus moves it to the second, regaining focus clears that and raises the event.
 */
#include "game/state/ShareCallbackReciever.h"

#include "game/state/MyDebug.h"

void ShareCallbackReciever::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && _waitingForSharingEnd) {
        _waitingForSharingEnd = false;
        _lostFocusForSharing = true;
        MyDebug::Log("SP: Lost focus for sharing TRUE");
    } else if (hasFocus && _lostFocusForSharing) {
        _lostFocusForSharing = false;
        MyDebug::Log("SP: Lost focus for sharing FALSE");
        if (OnSharingComplete.HasHandlers()) {
            MyDebug::Log("SP: Invoking sharing callback");
            OnSharingComplete.Invoke(true);
        }
    }
}
