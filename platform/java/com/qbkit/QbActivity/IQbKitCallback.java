package com.qbkit.QbActivity;

/** The callback object a plug-in is handed; it calls the form that matches what it reports. */
public interface IQbKitCallback {
    void OnCallback();
    void OnCallback(String a);
    void OnCallback(String a, boolean b);
    void OnCallback(String a, int b);
    void OnCallback(String a, String b);
    void OnCallback(String a, String b, boolean c, boolean d);
    void OnCallback(boolean a);
    void OnCallback(int a);
    void OnCallback(String a, String b, String c, int d);
    void OnCallback(String a, String b, int c);
    void OnCallback(String a, String b, int c, int d);
    void OnCallback(int a, boolean b);
    void OnCallback(String[] a);
    void OnCallback(int a, String b, String c);
    void OnCallback(int a, String b);
    void OnCallback(int a, int b, String c);
    void OnCallback(int a, int b, String c, String d);
    void OnCallback(int a, int b, int c, String d);
    void OnCallback(int a, int b, int c, String d, String e);
}
