package org.loom.player;

import java.util.Map;
import java.util.TreeMap;

/** The one JSON form the preferences files use: a flat object of text values. */
final class Json {
    private Json() {}

    static Map<String, String> readFlatObject(String text) {
        Reader r = new Reader(text);
        Map<String, String> out = new TreeMap<>();
        r.skipSpace();
        r.expect('{');
        r.skipSpace();
        if (r.peek() == '}') {
            r.next();
        } else {
            for (;;) {
                r.skipSpace();
                String key = r.string();
                r.skipSpace();
                r.expect(':');
                r.skipSpace();
                out.put(key, r.string());
                r.skipSpace();
                char c = r.next();
                if (c == '}') break;
                if (c != ',') throw new IllegalArgumentException("expected , or } at " + r.at);
            }
        }
        r.skipSpace();
        if (r.at != text.length()) throw new IllegalArgumentException("text after the object at " + r.at);
        return out;
    }

    static String writeFlatObject(Map<String, String> values) {
        StringBuilder out = new StringBuilder("{");
        boolean first = true;
        for (Map.Entry<String, String> e : values.entrySet()) {
            if (!first) out.append(',');
            first = false;
            quote(out, e.getKey());
            out.append(':');
            quote(out, e.getValue());
        }
        return out.append('}').toString();
    }

    private static void quote(StringBuilder out, String s) {
        out.append('"');
        for (int i = 0; i < s.length(); ++i) {
            char c = s.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20 || Character.isSurrogate(c) && !validPair(s, i)) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        out.append('"');
    }
    private static boolean validPair(String s, int i) {
        char c = s.charAt(i);
        if (Character.isHighSurrogate(c)) return i + 1 < s.length() && Character.isLowSurrogate(s.charAt(i + 1));
        return i > 0 && Character.isHighSurrogate(s.charAt(i - 1));
    }

    private static final class Reader {
        final String text;
        int at;
        Reader(String text) { this.text = text; }
        char peek() {
            if (at >= text.length()) throw new IllegalArgumentException("unexpected end");
            return text.charAt(at);
        }
        char next() {
            char c = peek();
            ++at;
            return c;
        }
        void expect(char c) {
            if (next() != c) throw new IllegalArgumentException("expected " + c + " at " + (at - 1));
        }
        void skipSpace() {
            while (at < text.length() && " \t\r\n".indexOf(text.charAt(at)) >= 0) ++at;
        }
        String string() {
            expect('"');
            StringBuilder out = new StringBuilder();
            for (;;) {
                char c = next();
                if (c == '"') return out.toString();
                if (c < 0x20) throw new IllegalArgumentException("control character in a text at " + (at - 1));
                if (c != '\\') {
                    out.append(c);
                    continue;
                }
                char e = next();
                switch (e) {
                    case '"': out.append('"'); break;
                    case '\\': out.append('\\'); break;
                    case '/': out.append('/'); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'n': out.append('\n'); break;
                    case 'r': out.append('\r'); break;
                    case 't': out.append('\t'); break;
                    case 'u':
                        if (at + 4 > text.length()) throw new IllegalArgumentException("short \\u escape");
                        try {
                            out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                        } catch (NumberFormatException x) {
                            throw new IllegalArgumentException("bad \\u escape at " + at);
                        }
                        at += 4;
                        break;
                    default: throw new IllegalArgumentException("bad escape at " + (at - 1));
                }
            }
        }
    }
}
