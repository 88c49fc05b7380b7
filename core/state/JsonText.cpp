/*
 * Parses lenient JSON in two steps: Normalize rewrites quotes and trailing commas in one pass over
 * the text, then the JSON library parses the result and skips the comments. The pass knows only
 * texts, comments and commas, and leaves other errors for the parser to throw on.
 */
#include "core/state/JsonText.h"

#include <stdexcept>
#include "engine/os/JsonLimits.h"

namespace Modules::General {

namespace {

// Rewrites single-quoted texts as double-quoted ones and drops commas that close a list or an object;
// comments are left to the parser.
std::string Normalize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const char quote = c;
            out.push_back('"');
            for (++i; i < text.size() && text[i] != quote; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    // Standard JSON has no escape for a single quote, so the backslash is dropped.
                    // Other escapes are copied as a pair, which keeps an escaped quote from ending
                    // the text: 'it\'s "x"' becomes "it's \"x\"".
                    if (quote == '\'' && text[i + 1] == '\'') {
                        out.push_back('\'');
                    } else {
                        out.push_back('\\');
                        out.push_back(text[i + 1]);
                    }
                    ++i;
                } else if (quote == '\'' && text[i] == '"') {
                    out += "\\\"";
                } else {
                    out.push_back(text[i]);
                }
            }
            out.push_back('"');
            continue;
        }
        if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            // Copy the comment through untouched (a quote inside it must not open a text).
            const bool line = text[i + 1] == '/';
            const std::size_t end = line ? text.find('\n', i) : text.find("*/", i + 2);
            // A line comment stops before its newline, which the main loop then copies. An
            // unclosed block comment runs to the end of the text and is left for the parser to
            // reject.
            const std::size_t stop = end == std::string_view::npos ? text.size() : end + (line ? 0 : 2);
            out.append(text.substr(i, stop - i));
            i = stop - 1;
            continue;
        }
        if (c == ',') {
            std::size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
            // Dropping only the comma turns [1,2, ] into [1,2 ].
            if (j < text.size() && (text[j] == '}' || text[j] == ']')) continue;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

nlohmann::json JsonText::ParseTolerant(std::string_view text) {
    const std::string normalized = Normalize(text);
    // Checked before parsing, on the very text the parser gets.
    if (!loom::JsonDepthWithin(normalized)) throw std::runtime_error("JSON text is nested too deep");
    return nlohmann::json::parse(normalized, nullptr, true, true);
}

}  // namespace Modules::General
