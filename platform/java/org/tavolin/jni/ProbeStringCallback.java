package org.tavolin.jni;

/** A text callback interface of the tests' own, for wrappers made for a named interface. */
public interface ProbeStringCallback {
    void onComplete(String text);
}
