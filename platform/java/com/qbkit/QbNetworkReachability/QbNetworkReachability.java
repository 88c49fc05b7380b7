package com.qbkit.QbNetworkReachability;

import com.qbkit.QbActivity.IQbKitCallback;
import org.tavolin.jni.Control;
import org.tavolin.jni.NativeHost;

/**
 * Stand-in of the network plug-in: follows the engine's reachability flag (checked every 200 ms on a
 * daemon thread of its own) until a test sets the status, and reports each change on the plug-in
 * thread to the callback of the last Init.
 */
public final class QbNetworkReachability {
    private QbNetworkReachability() {}

    private static volatile IQbKitCallback listener;
    private static volatile Integer forced;
    private static int reported = -1;
    private static Thread watcher;
    private static final Object lock = new Object();

    public static void QbNetworkReachabilityInit(IQbKitCallback callback) {
        Control.answer("QbNetworkReachabilityInit", null);
        synchronized (lock) {
            listener = callback;
            Control.keep("QbNetworkReachabilityInit", callback);
            reported = current();
            if (watcher == null) {
                watcher = new Thread(QbNetworkReachability::watch, "network watcher");
                watcher.setDaemon(true);
                watcher.start();
            }
        }
    }

    public static int QbNetworkReachabilityNetworkStatus() {
        return Control.answerInt("QbNetworkReachabilityNetworkStatus", current());
    }

    /** Tests: the status from now on (the engine's flag no longer counts), reported at once. */
    public static void setNetworkStatus(int status) {
        forced = status;
        check();
    }

    private static int current() {
        Integer value = forced;
        return value != null ? value : NativeHost.engineNetworkStatus();
    }

    private static void check() {
        synchronized (lock) {
            int now = current();
            if (now == reported) return;
            reported = now;
            IQbKitCallback callback = listener;
            if (callback != null) Control.post(() -> callback.OnCallback(now));
        }
    }

    private static void watch() {
        for (;;) {
            try {
                Thread.sleep(200);
            } catch (InterruptedException e) {
                return;
            }
            check();
        }
    }
}
