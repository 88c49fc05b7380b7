package android.os;

/** Stand-in of the device's build facts. */
public final class Build {
    private Build() {}

    public static final class VERSION {
        private VERSION() {}
        public static final String RELEASE = java.lang.System.getProperty("os.version", "");
    }
}
