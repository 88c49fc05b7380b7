package org.kiln.foundation.callbacks;

/** Told when a host operation ends. */
public interface HostInt32Callback {
    void onComplete(int value);
}
