#pragma once

namespace Modules::General {

// Brings the native side up for the game: records the main thread, starts the embedded JVM on a thread
// of its own (once a process, never destroyed; the first use waits for it), points the Java activity at the data folder, and installs the JVM's
// activity bridge and preferences file, and has the activity's native popups drawn in the game window.
// Call from the launcher's set-up hook, on the main thread.
class NativeHost {
public:
    static void Start();
};

}  // namespace Modules::General
