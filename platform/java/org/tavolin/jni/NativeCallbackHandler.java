package org.tavolin.jni;

import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Hands the calls of a proxy object to a native callback entry. The native side tells at start-up
 * which method forms it knows (by parameter descriptor); a call of another form reaches it as -1.
 * When the proxy is collected, the native entry is released.
 */
public final class NativeCallbackHandler implements InvocationHandler {
    private static final Cleaner cleaner = Cleaner.create();
    private static volatile Map<String, Integer> shapes = new HashMap<>();
    private static final Map<Method, Integer> shapeOfMethod = new ConcurrentHashMap<>();

    private final long handle;

    private NativeCallbackHandler(long handle) { this.handle = handle; }

    /** The forms the native side delivers, in its order. */
    public static void setShapes(String[] descriptors) {
        Map<String, Integer> next = new HashMap<>();
        for (int i = 0; i < descriptors.length; ++i) next.put(descriptors[i], i);
        shapes = next;
        shapeOfMethod.clear();
    }

    /** A proxy of the interface, on the interface's class loader, whose calls go to the native entry. */
    public static Object newProxy(Class<?> iface, long handle) {
        NativeCallbackHandler handler = new NativeCallbackHandler(handle);
        Object proxy = Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, handler);
        cleaner.register(proxy, new Release(handle));
        return proxy;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals": return proxy == args[0];
                case "hashCode": return System.identityHashCode(proxy);
                default: return "NativeCallback#" + handle;
            }
        }
        int shape = shapeOfMethod.computeIfAbsent(method, m -> shapes.getOrDefault(descriptor(m), -1));
        deliver(handle, shape, args == null ? new Object[0] : args);
        return null;
    }

    /** The JNI descriptor of a method, such as "(Ljava/lang/String;I)V". */
    public static String descriptor(Method method) {
        StringBuilder text = new StringBuilder("(");
        for (Class<?> p : method.getParameterTypes()) text.append(descriptor(p));
        return text.append(')').append(descriptor(method.getReturnType())).toString();
    }
    private static String descriptor(Class<?> type) {
        if (type == void.class) return "V";
        if (type == boolean.class) return "Z";
        if (type == int.class) return "I";
        if (type == long.class) return "J";
        if (type == float.class) return "F";
        if (type == double.class) return "D";
        if (type == byte.class) return "B";
        if (type == char.class) return "C";
        if (type == short.class) return "S";
        if (type.isArray()) return "[" + descriptor(type.getComponentType());
        return "L" + type.getName().replace('.', '/') + ";";
    }

    private static native void deliver(long handle, int shape, Object[] args);
    private static native void release(long handle);

    private static final class Release implements Runnable {
        private final long handle;
        Release(long handle) { this.handle = handle; }
        @Override public void run() { release(handle); }
    }
}
