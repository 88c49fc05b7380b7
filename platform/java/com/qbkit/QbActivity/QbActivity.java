package com.qbkit.QbActivity;

import org.tavolin.jni.Control;
import org.tavolin.jni.NativeHost;

/**
 * Stand-in of the activity plug-in. Visibility follows the host's focus and pause and is reported on
 * the plug-in thread to the one registered callback; popups are kept (and shown by the host when it
 * draws them), and a press calls the slot's callback on the plug-in thread.
 */
public final class QbActivity {
    private QbActivity() {}

    private static volatile IQbKitCallback visibility;
    private static boolean focused = true, paused = false, visible = true;
    private static final Object stateLock = new Object();
    private static volatile Popup lastPopup;
    private static volatile int popups;

    /** One popup as the activity received it. */
    public static final class Popup {
        public final String title, message;
        public final boolean cancelable, boldAccept;
        public final String[] labels;
        public final IQbKitCallback[] buttons;
        Popup(String title, String message, boolean cancelable, String[] labels, IQbKitCallback[] buttons, boolean boldAccept) {
            this.title = title;
            this.message = message;
            this.cancelable = cancelable;
            this.labels = labels;
            this.buttons = buttons;
            this.boldAccept = boldAccept;
        }
    }

    public static void QbActivitySetDebugEnable(boolean value) { Control.answer("QbActivitySetDebugEnable", null); }

    public static void QbActivitySetCallbackChangeVisibleState(IQbKitCallback callback) {
        Control.answer("QbActivitySetCallbackChangeVisibleState", null);
        visibility = callback;
        Control.keep("QbActivitySetCallbackChangeVisibleState", callback);
    }

    public static void QbActivityShowToast(String text) { Control.answer("QbActivityShowToast", null); }

    public static void QbActivityShowPopup(String title, String message, boolean cancelable, String[] labels,
                                           IQbKitCallback positive, IQbKitCallback negative, IQbKitCallback neutral,
                                           boolean boldAccept) {
        Control.answer("QbActivityShowPopup", null);
        int number;
        synchronized (stateLock) {
            lastPopup = new Popup(title, message, cancelable, labels.clone(), new IQbKitCallback[] {positive, negative, neutral}, boldAccept);
            number = ++popups;
        }
        NativeHost.showPopup(number, title, message, labels);
    }

    public static boolean QbActivityIsNeedToUpdate() { return Control.answerBool("QbActivityIsNeedToUpdate", false); }
    public static boolean QbActivityGetIsReferrerInfoValid() { return Control.answerBool("QbActivityGetIsReferrerInfoValid", false); }
    public static String QbActivityGetReferrerScheme() { return Control.answerString("QbActivityGetReferrerScheme", ""); }
    public static String QbActivityGetReferrerInfo() { return Control.answerString("QbActivityGetReferrerInfo", ""); }
    public static String QbActivityGetReferrerString() { return Control.answerString("QbActivityGetReferrerString", ""); }
    public static void QbActivityProcessReferrer() { Control.answer("QbActivityProcessReferrer", null); }

    // --- host and tests ---

    /** The host window's focus and pause; a change of visibility is reported on the plug-in thread. */
    public static void setFocus(boolean value) {
        synchronized (stateLock) {
            focused = value;
            report();
        }
    }
    public static void setPaused(boolean value) {
        synchronized (stateLock) {
            paused = value;
            report();
        }
    }
    private static void report() {
        boolean now = focused && !paused;
        if (now == visible) return;
        visible = now;
        IQbKitCallback callback = visibility;
        if (callback != null) Control.post(() -> callback.OnCallback(now));
    }

    public static Popup lastPopup() { return lastPopup; }
    public static int popupCount() { return popups; }
    public static String lastPopupLabel(int slot) { return lastPopup == null ? null : lastPopup.labels[slot]; }
    public static boolean lastPopupHasButton(int slot) { return lastPopup != null && lastPopup.buttons[slot] != null; }

    /** Presses a button of the last popup on the plug-in thread; the text of what it raised, else null. */
    public static String pressPopupButton(int slot) {
        Popup popup = lastPopup;
        if (popup == null || slot < 0 || slot > 2 || popup.buttons[slot] == null) return "no button " + slot;
        IQbKitCallback button = popup.buttons[slot];
        return Control.runOnPluginThread(button::OnCallback);
    }
    /**
     * The host window's press of a slot of popup `number`, without waiting; nothing when a later popup
     * replaced it or the slot has no button.
     */
    public static void postPopupButton(int number, int slot) {
        Popup popup;
        synchronized (stateLock) {
            if (number != popups) return;
            popup = lastPopup;
        }
        if (popup == null || slot < 0 || slot > 2 || popup.buttons[slot] == null) return;
        IQbKitCallback button = popup.buttons[slot];
        Control.post(button::OnCallback);
    }

    public static void resetForTests() {
        synchronized (stateLock) {
            visibility = null;
            focused = true;
            paused = false;
            visible = true;
        }
        lastPopup = null;
        popups = 0;
    }
}
