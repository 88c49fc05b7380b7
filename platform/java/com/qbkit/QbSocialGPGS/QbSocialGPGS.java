package com.qbkit.QbSocialGPGS;

import com.qbkit.QbActivity.IQbKitCallback;
import org.tavolin.jni.Control;

/** Stand-in of the games-service plug-in: answers and replies come from Control; calls are noted. */
public final class QbSocialGPGS {
    private QbSocialGPGS() {}

    public static void QbSocialGPGSInit(String webClientId) {
        Control.answer("QbSocialGPGSInit", null);
        Control.note("QbSocialGPGSInit", webClientId);
    }
    public static void QbSocialGPGSSignOut() { Control.answer("QbSocialGPGSSignOut", null); }
    public static String QbSocialGPGSGetServerAuthCode() { return Control.answerString("QbSocialGPGSGetServerAuthCode", ""); }
    public static boolean QbSocialGPGSHasPermission(int permission) {
        return Control.answerBool("QbSocialGPGSHasPermission#" + permission, Control.answerBool("QbSocialGPGSHasPermission", false));
    }
    public static void QbSocialGPGSRequestPermission(int permission, IQbKitCallback callback) {
        Control.answer("QbSocialGPGSRequestPermission", null);
        Control.note("QbSocialGPGSRequestPermission", Integer.toString(permission));
        Control.replyLater("QbSocialGPGSRequestPermission", callback);
    }
    public static void QbSocialGPGSUnlockAchievement(String id, IQbKitCallback callback) {
        Control.answer("QbSocialGPGSUnlockAchievement", null);
        Control.note("QbSocialGPGSUnlockAchievement", id);
        Control.replyLater("QbSocialGPGSUnlockAchievement", callback);
    }
    public static void QbSocialGPGSLoadAchievements(IQbKitCallback callback) {
        Control.answer("QbSocialGPGSLoadAchievements", null);
        Control.replyLater("QbSocialGPGSLoadAchievements", callback);
    }
    public static void QbSocialGPGSShowAchievementsUI() { Control.answer("QbSocialGPGSShowAchievementsUI", null); }
    public static void QbSocialGPGSSubmitScore(long score, String leaderboardId, IQbKitCallback callback) {
        Control.answer("QbSocialGPGSSubmitScore", null);
        Control.note("QbSocialGPGSSubmitScore", score + " " + leaderboardId);
        Control.replyLater("QbSocialGPGSSubmitScore", callback);
    }
    public static void QbSocialGPGSLoadScores(String leaderboardId, int type, int timeScope, int rowCount, IQbKitCallback callback) {
        Control.answer("QbSocialGPGSLoadScores", null);
        Control.note("QbSocialGPGSLoadScores", leaderboardId + " " + type + " " + timeScope + " " + rowCount);
        Control.replyLater("QbSocialGPGSLoadScores", callback);
    }
    public static void QbSocialGPGSShowLeaderboardUI() { Control.answer("QbSocialGPGSShowLeaderboardUI", null); }
}
