package org.loom.player;

import org.tavolin.jni.Control;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.Map;
import java.util.TreeMap;

/**
 * A preferences file of text values: one flat JSON object in the data folder (name + ".json"), read
 * when opened and written whole on commit (temporary file, sync, rename). A file that does not read
 * as such an object is set aside as name + ".json.corrupt" (never overwritten) and the values start
 * empty.
 */
public final class SharedPreferences {
    static final long MAX_BYTES = 16L << 20;
    private static final Object fileLock = new Object();

    private final Path path;
    private final Map<String, String> values;

    private SharedPreferences(Path path, Map<String, String> values) {
        this.path = path;
        this.values = values;
    }

    static SharedPreferences open(String name, int mode) throws IOException {
        if (name.isEmpty() || name.contains("/") || name.contains("\\") || name.startsWith(".") || name.indexOf('\0') >= 0)
            throw new IllegalArgumentException("not a preferences file name: " + name);
        Path path = Path.of(Control.dataFolder(), name + ".json");
        synchronized (fileLock) {
            if (!Files.exists(path)) return new SharedPreferences(path, new TreeMap<>());
            String why;
            if (Files.size(path) > MAX_BYTES) {
                why = "larger than " + MAX_BYTES + " bytes";
            } else {
                try {
                    return new SharedPreferences(path, Json.readFlatObject(Files.readString(path, StandardCharsets.UTF_8)));
                } catch (IllegalArgumentException | java.nio.charset.MalformedInputException e) {
                    why = e.getMessage();
                }
            }
            Path aside = Path.of(path + ".corrupt");
            Files.move(path, aside, StandardCopyOption.REPLACE_EXISTING);
            java.lang.System.err.println("SharedPreferences: " + path + " is unreadable (" + why + "); kept as " + aside
                                         + ", starting empty");
            return new SharedPreferences(path, new TreeMap<>());
        }
    }

    public String getString(String key, String defaultValue) {
        synchronized (values) {
            return values.getOrDefault(key, defaultValue);
        }
    }

    public Editor edit() { return new Editor(); }

    public final class Editor {
        private final Map<String, String> puts = new TreeMap<>();
        private final java.util.Set<String> removals = new java.util.TreeSet<>();

        public Editor putString(String key, String value) {
            removals.remove(key);
            puts.put(key, value);
            return this;
        }
        public Editor remove(String key) {
            puts.remove(key);
            removals.add(key);
            return this;
        }
        /** Writes the file synchronously; false when it could not be written. */
        public boolean commit() {
            synchronized (fileLock) {
                // Start from the file as it is now, so two open objects do not undo each other's commits.
                Map<String, String> current;
                try {
                    current = Files.exists(path) ? Json.readFlatObject(Files.readString(path, StandardCharsets.UTF_8))
                                                 : new TreeMap<>();
                } catch (IOException | IllegalArgumentException e) {
                    java.lang.System.err.println("SharedPreferences: " + path + " changed under us (" + e.getMessage() + "); commit refused");
                    return false;
                }
                current.keySet().removeAll(removals);
                current.putAll(puts);
                try {
                    Files.createDirectories(path.getParent());
                    Path temporary = Path.of(path + ".tmp");
                    byte[] bytes = Json.writeFlatObject(current).getBytes(StandardCharsets.UTF_8);
                    try (FileChannel channel = FileChannel.open(temporary, StandardOpenOption.CREATE,
                                                                StandardOpenOption.TRUNCATE_EXISTING, StandardOpenOption.WRITE)) {
                        ByteBuffer buffer = ByteBuffer.wrap(bytes);
                        while (buffer.hasRemaining()) channel.write(buffer);
                        channel.force(true);
                    }
                    Files.move(temporary, path, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
                } catch (IOException e) {
                    java.lang.System.err.println("SharedPreferences: writing " + path + " failed: " + e.getMessage());
                    return false;
                }
                synchronized (values) {
                    values.clear();
                    values.putAll(current);
                }
                return true;
            }
        }
    }
}
