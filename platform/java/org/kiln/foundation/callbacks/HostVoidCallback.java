package org.kiln.foundation.callbacks;

/** Told when a host operation ends. */
public interface HostVoidCallback {
    void onComplete();
}
