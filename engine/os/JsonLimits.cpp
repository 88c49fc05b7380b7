/*
 * Checks a text's size, then its bracket depth, and only then hands it to the parser.
 * ParseOutsideJson makes the decision and words the reason for a refusal; the two wrappers turn
 * its empty result into a discarded value or an exception.
 */
#include "engine/os/JsonLimits.h"

#include <fmt/format.h>

#include <stdexcept>

namespace loom {

bool JsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot close the string
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > maxDepth) return false;
                break;
            case ']':
            case '}':
                // A stray closing bracket must not take the count below zero, or it would hide
                // later nesting: with a limit of 2, "]][[[" is refused at the third opening
                // bracket, where a count starting from -2 would reach only 1.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return true;
}

std::optional<nlohmann::json> ParseOutsideJson(std::string_view text, JsonLimits limits, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<nlohmann::json> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // A text of exactly maxBytes passes. This constant-time test comes first, so the depth scan
    // never walks an oversized text.
    if (text.size() > limits.maxBytes)
        return refuse(fmt::format("JSON text of {} bytes is over the limit of {} bytes", text.size(), limits.maxBytes));
    if (!JsonDepthWithin(text, limits.maxDepth))
        return refuse(fmt::format("JSON text is nested deeper than {} levels", limits.maxDepth));
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // The text "null" is valid and gives a null value, which is not a discarded one.
    if (value.is_discarded()) return refuse("not valid JSON");
    return value;
}

nlohmann::json ParseOutsideJsonOrDiscarded(std::string_view text, JsonLimits limits) {
    std::optional<nlohmann::json> value = ParseOutsideJson(text, limits);
    if (value) return std::move(*value);
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

nlohmann::json ParseOutsideJsonOrThrow(std::string_view text, JsonLimits limits) {
    std::string why;
    std::optional<nlohmann::json> value = ParseOutsideJson(text, limits, &why);
    if (!value) throw std::runtime_error(why);
    return std::move(*value);
}

}  // namespace loom
