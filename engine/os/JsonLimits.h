#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

// Every JSON text that comes from outside the process (a file, the network, a stored preference, a
// plug-in) goes through here before it is parsed. The JSON library parses a value nested tens of
// thousands deep but overflows the stack when it copies or dumps one, so depth is checked on the text
// first, without building anything.
inline constexpr int kMaxJsonDepth = 64;
inline constexpr std::size_t kDefaultMaxJsonBytes = std::size_t{16} << 20;  // 16 MiB

// True when no array or object in `text` is nested deeper than `maxDepth` (the root counts as 1).
// Brackets inside strings do not count. Stops at the first level past the limit.
bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

struct JsonLimits {
    std::size_t maxBytes = kDefaultMaxJsonBytes;
    int maxDepth = kMaxJsonDepth;
};

// Parses outside JSON: empty when the text is over the size limit, nested too deep or not JSON, with
// the reason in `why` (when given). Never throws.
std::optional<nlohmann::json> ParseOutsideJson(std::string_view text, JsonLimits limits = {}, std::string* why = nullptr);

// For readers that already test for a discarded value (and log their own line): the value, or a
// discarded one (is_discarded()) when the text is refused.
nlohmann::json ParseOutsideJsonOrDiscarded(std::string_view text, JsonLimits limits = {});

// The throwing form, for readers whose callers already handle a parse error: throws
// std::runtime_error with the reason.
nlohmann::json ParseOutsideJsonOrThrow(std::string_view text, JsonLimits limits = {});

}  // namespace loom
