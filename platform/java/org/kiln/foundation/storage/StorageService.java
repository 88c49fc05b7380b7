package org.kiln.foundation.storage;

import org.tavolin.jni.Control;

import java.nio.file.Path;

/** Stand-in of the foundation library's storage paths: folders inside the data folder. */
public final class StorageService {
    private StorageService() {}

    public static String getInternalStoragePath() {
        return Control.answerString("StorageService.getInternalStoragePath", Path.of(Control.dataFolder(), "files").toString());
    }
    public static String getCacheStoragePath() {
        return Control.answerString("StorageService.getCacheStoragePath", Path.of(Control.dataFolder(), "cache").toString());
    }
}
