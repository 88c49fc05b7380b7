package org.tavolin.jni;

import com.qbkit.QbActivity.IQbKitCallback;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * The stand-in plug-ins' switchboard: tests and the desktop host set the answers of plug-in methods
 * (a value, null or an exception), keep the callbacks the plug-ins were handed, and fire them on the
 * plug-ins' own daemon thread "plug-in".
 */
public final class Control {
    private Control() {}

    private static final Object NULL = new Object();
    private static final Map<String, Object> answers = new ConcurrentHashMap<>();
    private static final Map<String, String> failures = new ConcurrentHashMap<>();
    private static final Map<String, Object> callbacks = new ConcurrentHashMap<>();
    private static final Map<String, Integer> calls = new ConcurrentHashMap<>();
    private static final Map<String, String> notes = new ConcurrentHashMap<>();
    private static final ExecutorService plugin = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "plug-in");
        t.setDaemon(true);
        return t;
    });
    private static volatile String dataFolder = System.getProperty("java.io.tmpdir");

    // --- answers ---

    public static void setAnswerString(String method, String value) { answers.put(method, value == null ? NULL : value); }
    public static void setAnswerInt(String method, int value) { answers.put(method, value); }
    public static void setAnswerBool(String method, boolean value) { answers.put(method, value); }
    /** The method throws an IllegalStateException with this message until cleared (null clears). */
    public static void setThrows(String method, String message) {
        if (message == null) failures.remove(method);
        else failures.put(method, message);
    }
    public static void reset() {
        answers.clear();
        failures.clear();
        callbacks.clear();
        calls.clear();
        notes.clear();
        org.loom.player.Activity.resetForTests();
        com.qbkit.QbActivity.QbActivity.resetForTests();
        com.qbkit.QbSocialGPGS.QbSavedGamesGPGS.resetForTests();
    }

    /** What a stand-in method answers: the exception set for it, the value set for it, or fallback. */
    public static Object answer(String method, Object fallback) {
        calls.merge(method, 1, Integer::sum);
        String failure = failures.get(method);
        if (failure != null) throw new IllegalStateException(failure);
        Object value = answers.get(method);
        if (value == null) return fallback;
        return value == NULL ? null : value;
    }
    public static String answerString(String method, String fallback) { return (String) answer(method, fallback); }
    public static int answerInt(String method, int fallback) { return (Integer) answer(method, fallback); }
    public static boolean answerBool(String method, boolean fallback) { return (Boolean) answer(method, fallback); }
    /** How many times a stand-in method was called. */
    public static int calls(String method) { return calls.getOrDefault(method, 0); }

    /** Notes what a stand-in method was last called with (its arguments as text). */
    public static void note(String method, String text) { notes.put(method, text == null ? "null" : text); }
    public static String lastNote(String method) { return notes.get(method); }

    // --- callbacks ---

    /**
     * Keeps a callback handed to a plug-in method and, when an answer is set under method + "/reply"
     * (a bool, a text or null), posts it to the callback on the plug-in thread.
     */
    public static void replyLater(String method, IQbKitCallback callback) {
        keep(method, callback);
        Object reply = answers.get(method + "/reply");
        if (callback == null || reply == null) return;
        if (reply instanceof Boolean) post(() -> callback.OnCallback((boolean) (Boolean) reply));
        else if (reply instanceof Integer) post(() -> callback.OnCallback((int) (Integer) reply));
        else post(() -> callback.OnCallback(reply == NULL ? (String) null : (String) reply));
    }
    /** Waits until everything posted to the plug-in thread so far has run. */
    public static void drain() { runOnPluginThread(() -> {}); }

    /** Keeps a callback a plug-in was handed, under a name (the method, or method#n for several). */
    public static void keep(String name, Object callback) {
        if (callback == null) callbacks.remove(name);
        else callbacks.put(name, callback);
    }
    public static Object callback(String name) { return callbacks.get(name); }
    public static boolean hasCallback(String name) { return callbacks.containsKey(name); }

    /** Runs on the plug-in thread and waits; the text of the exception it raised, else null. */
    public static String runOnPluginThread(Runnable action) {
        Future<?> done = plugin.submit(action);
        try {
            done.get();
            return null;
        } catch (java.util.concurrent.ExecutionException e) {
            Throwable cause = e.getCause() instanceof InvocationTargetException ? e.getCause().getCause() : e.getCause();
            return cause.getClass().getName() + ": " + cause.getMessage();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return e.toString();
        }
    }
    /** Runs on the plug-in thread without waiting. */
    public static void post(Runnable action) { plugin.execute(action); }

    /**
     * Calls the kept callback's OnCallback form that fits the arguments (Integer for int, Boolean for
     * boolean, String, String[]) on the plug-in thread and waits. The text of what it raised, else null;
     * "no callback" when none is kept.
     */
    public static String fire(String name, Object[] args) {
        Object target = callbacks.get(name);
        if (target == null) return "no callback " + name;
        return fireOn(target, args);
    }
    public static String fireOn(Object target, Object[] args) {
        Method method = find(args);
        if (method == null) return "no OnCallback form fits";
        return invokeOnPluginThread(method, target, args);
    }
    /** Calls one exact OnCallback form (its parameter descriptor, such as "(I)V") with the arguments. */
    public static String fireForm(String name, String descriptor, Object[] args) {
        Object target = callbacks.get(name);
        if (target == null) return "no callback " + name;
        for (Method m : IQbKitCallback.class.getMethods()) {
            if (m.getName().equals("OnCallback") && NativeCallbackHandler.descriptor(m).equals(descriptor)) {
                return invokeOnPluginThread(m, target, args);
            }
        }
        return "no form " + descriptor;
    }

    /**
     * Calls the onComplete form of a foundation callback object that fits the arguments, on the plug-in
     * thread, and waits: the text of what it raised, else null.
     */
    public static String complete(Object target, Object[] args) {
        for (Class<?> iface : target.getClass().getInterfaces()) {
            for (Method m : iface.getMethods()) {
                if (!m.getName().equals("onComplete") || m.getParameterCount() != args.length) continue;
                Class<?>[] p = m.getParameterTypes();
                boolean fits = true;
                for (int i = 0; i < p.length && fits; ++i) fits = fits(p[i], args[i]);
                if (!fits) continue;
                return invokeOnPluginThread(m, target, args);
            }
        }
        return "no onComplete form fits";
    }
    /** The interfaces an object implements, by name, joined with commas. */
    public static String interfacesOf(Object target) {
        StringBuilder names = new StringBuilder();
        for (Class<?> iface : target.getClass().getInterfaces()) {
            if (names.length() > 0) names.append(',');
            names.append(iface.getName());
        }
        return names.toString();
    }

    /** Calls the method on the plug-in thread and waits: the text of what it raised, else null. */
    private static String invokeOnPluginThread(Method method, Object target, Object[] args) {
        return runOnPluginThread(() -> {
            try {
                method.invoke(target, args);
            } catch (IllegalAccessException | InvocationTargetException e) {
                Throwable cause = e instanceof InvocationTargetException ? e.getCause() : e;
                if (cause instanceof RuntimeException) throw (RuntimeException) cause;
                throw new IllegalStateException(cause);
            }
        });
    }

    private static Method find(Object[] args) {
        for (Method m : IQbKitCallback.class.getMethods()) {
            if (!m.getName().equals("OnCallback")) continue;
            Class<?>[] p = m.getParameterTypes();
            if (p.length != args.length) continue;
            boolean fits = true;
            for (int i = 0; i < p.length && fits; ++i) fits = fits(p[i], args[i]);
            if (fits) return m;
        }
        return null;
    }
    private static boolean fits(Class<?> parameter, Object arg) {
        if (parameter == int.class) return arg instanceof Integer;
        if (parameter == boolean.class) return arg instanceof Boolean;
        if (parameter == String.class) return arg == null || arg instanceof String;
        if (parameter == String[].class) return arg instanceof String[];
        return false;
    }

    /** Answers its argument (the cheapest static call there is, for the bridge's benchmarks). */
    public static int echo(int value) { return value; }

    /** Calls the callback's OnCallback(int) this many times on the plug-in thread; the nanoseconds taken. */
    public static long callIntTimes(Object target, int times) {
        IQbKitCallback callback = (IQbKitCallback) target;
        long[] elapsed = new long[1];
        runOnPluginThread(() -> {
            long start = System.nanoTime();
            for (int i = 0; i < times; ++i) callback.OnCallback(i);
            elapsed[0] = System.nanoTime() - start;
        });
        return elapsed[0];
    }

    /** Boxing helpers for native callers. */
    public static Object boxInt(int value) { return value; }
    public static Object boxBool(boolean value) { return value; }
    public static String nameOfCurrentThread() { return Thread.currentThread().getName(); }

    // --- activity and files ---

    public static void setDataFolder(String folder) { dataFolder = folder; }
    public static String dataFolder() { return dataFolder; }
}
