package android.provider;

import android.content.ContentResolver;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** Stand-in of the device's system settings: a table the host or a test sets. */
public final class Settings {
    private Settings() {}

    public static class SettingNotFoundException extends Exception {
        private static final long serialVersionUID = 1L;
        public SettingNotFoundException(String name) { super(name); }
    }

    public static final class System {
        private System() {}
        private static final Map<String, Integer> values = new ConcurrentHashMap<>(Map.of("accelerometer_rotation", 1));

        public static int getInt(ContentResolver resolver, String name) throws SettingNotFoundException {
            Integer value = values.get(name);
            if (value == null) throw new SettingNotFoundException(name);
            return value;
        }
        public static void putIntForTests(String name, int value) { values.put(name, value); }
    }
}
