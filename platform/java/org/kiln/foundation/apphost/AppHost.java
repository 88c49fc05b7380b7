package org.kiln.foundation.apphost;

import org.tavolin.jni.Control;

/** Stand-in of the foundation library's Java host: run starts nothing on the desktop. */
public final class AppHost {
    private AppHost() {}

    public static void run() { Control.answer("AppHost.run", null); }
}
