package org.kiln.foundation.callbacks;

/** Told when a host operation ends. */
public interface HostJsonCallback {
    void onComplete(String json);
}
