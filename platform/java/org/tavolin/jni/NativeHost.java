package org.tavolin.jni;

/** What the stand-ins ask of the native host (the game or a test), registered when the VM starts. */
public final class NativeHost {
    private NativeHost() {}

    /** The engine's network reachability flag as a plug-in status number (0 none, 1 mobile, 2 WiFi). */
    public static native int engineNetworkStatus();

    /**
     * Shows a native popup in the host's window (its number, title, message, the three slot labels,
     * null for no button); false when the host draws none. A press comes back through
     * QbActivity.postPopupButton with the same number.
     */
    public static native boolean showPopup(int number, String title, String message, String[] labels);
}
