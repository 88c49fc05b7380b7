package com.qbkit.QbSocialGPGS;

import com.qbkit.QbActivity.IQbKitCallback;
import org.tavolin.jni.Control;

/**
 * Stand-in of the cloud save: one text. A save keeps it and answers true (false, keeping nothing, when
 * "QbSavedGamesGPGSSaveGameProgress/reply" is set false); a load answers the kept text, or the text
 * set as "QbSavedGamesGPGSLoadGameProgress/reply". Answers come on the plug-in thread.
 */
public final class QbSavedGamesGPGS {
    private QbSavedGamesGPGS() {}

    private static volatile IQbKitCallback saved, loaded;
    private static volatile String cloud = "";

    public static void QbSavedGamesGPGSInit() { Control.answer("QbSavedGamesGPGSInit", null); }
    public static void QbSavedGamesGPGSSetCallbacks(IQbKitCallback onSaved, IQbKitCallback onLoaded) {
        Control.answer("QbSavedGamesGPGSSetCallbacks", null);
        saved = onSaved;
        loaded = onLoaded;
    }
    public static void QbSavedGamesGPGSSaveGameProgress(String json) {
        boolean ok = Control.answerBool("QbSavedGamesGPGSSaveGameProgress/reply", true);
        Control.answer("QbSavedGamesGPGSSaveGameProgress", null);
        Control.note("QbSavedGamesGPGSSaveGameProgress", json);
        if (ok) cloud = json;
        IQbKitCallback callback = saved;
        if (callback != null) Control.post(() -> callback.OnCallback(ok));
    }
    public static void QbSavedGamesGPGSLoadGameProgress() {
        String text = Control.answerString("QbSavedGamesGPGSLoadGameProgress/reply", cloud);
        Control.answer("QbSavedGamesGPGSLoadGameProgress", null);
        IQbKitCallback callback = loaded;
        if (callback != null) Control.post(() -> callback.OnCallback(text));
    }
    public static void QbSavedGamesGPGSDeleteGameProgress() {
        Control.answer("QbSavedGamesGPGSDeleteGameProgress", null);
        cloud = "";
    }
    public static String cloudText() { return cloud; }
    public static void resetForTests() {
        saved = null;
        loaded = null;
        cloud = "";
    }
}
