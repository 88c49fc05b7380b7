package org.kiln.foundation.callbacks;

/** Told when a host operation ends. */
public interface HostBooleanCallback {
    void onComplete(boolean value);
}
