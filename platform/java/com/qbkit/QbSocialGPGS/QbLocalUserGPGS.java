package com.qbkit.QbSocialGPGS;

import com.qbkit.QbActivity.IQbKitCallback;
import org.tavolin.jni.Control;

/** Stand-in of the games-service local player. */
public final class QbLocalUserGPGS {
    private QbLocalUserGPGS() {}

    public static void QbLocalUserGPGSAuthenticate(IQbKitCallback callback) {
        Control.answer("QbLocalUserGPGSAuthenticate", null);
        Control.replyLater("QbLocalUserGPGSAuthenticate", callback);
    }
    public static boolean QbLocalUserGPGSIsAuthenticated() { return Control.answerBool("QbLocalUserGPGSIsAuthenticated", false); }
    public static boolean QbLocalUserGPGSIsUnderage() { return Control.answerBool("QbLocalUserGPGSIsUnderage", false); }
    public static String QbLocalUserGPGSGetCurrentPlayerJSON() { return Control.answerString("QbLocalUserGPGSGetCurrentPlayerJSON", ""); }
}
