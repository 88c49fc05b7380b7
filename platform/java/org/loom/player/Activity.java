package org.loom.player;

import android.content.ContentResolver;

import java.io.IOException;

/** The application's activity on the desktop: its preferences files live in the data folder. */
public class Activity {
    private static volatile boolean preferencesNull;
    private static volatile String preferencesFailure;
    private final ContentResolver contentResolver = new ContentResolver();

    /** The preferences file name + ".json" in the data folder; null or an exception when set up so. */
    public SharedPreferences getSharedPreferences(String name, int mode) {
        if (preferencesFailure != null) throw new IllegalStateException(preferencesFailure);
        if (preferencesNull) return null;
        try {
            return SharedPreferences.open(name, mode);
        } catch (IOException e) {
            throw new IllegalStateException("preferences " + name + " could not be read: " + e.getMessage(), e);
        }
    }

    public ContentResolver getContentResolver() { return contentResolver; }

    /** Tests: the next opens give null, or throw with this message (null: normal again). */
    public static void setPreferencesNull(boolean value) { preferencesNull = value; }
    public static void setPreferencesFailure(String message) { preferencesFailure = message; }
    public static void resetForTests() {
        preferencesNull = false;
        preferencesFailure = null;
    }
}
