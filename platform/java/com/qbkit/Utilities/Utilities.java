package com.qbkit.Utilities;

import org.tavolin.jni.Control;

/** Stand-in of the utilities plug-in: the answers come from Control. */
public final class Utilities {
    private Utilities() {}

    public static String UtilitiesGetGooglePlayAdvertisingId() {
        return Control.answerString("UtilitiesGetGooglePlayAdvertisingId", "");
    }
    public static String UtilitiesGetAmazonAdvertisingId() {
        return Control.answerString("UtilitiesGetAmazonAdvertisingId", "");
    }
    /** A meta-data integer of the application manifest (the splash mode is 0 unless set). */
    public static int UtilitiesGetMetaDataInt(String key) { return Control.answerInt("UtilitiesGetMetaDataInt", 0); }
}
