#include "core/helpers/DeepLinkParser.h"

namespace Modules::General {

namespace {

// A word character: letters, digits and "_"; bytes of multi-byte characters count as letters.
bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x80;
}

// End of the line that starts at `from`: a line feed ends it; a single line feed at the very end of the
// text also counts as the end of the text.
std::size_t LineEnd(std::string_view text, std::size_t from) {
    const std::size_t nl = text.find('\n', from);
    return nl == std::string_view::npos ? text.size() : nl;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

std::string DeepLinkParser::GetPathChunk(std::string_view link) {
    for (std::size_t p = 2; p <= link.size(); ++p) {
        if (link[p - 1] != '/' || !IsWordChar(link[p - 2])) continue;
        // Shortest run of non-line-feed characters up to a "?" or the end of the text (or a final line feed).
        for (std::size_t q = p;; ++q) {
            if (q == link.size() || link[q] == '?' || (link[q] == '\n' && q + 1 == link.size())) {
                return std::string(link.substr(p, q - p));
            }
            if (link[q] == '\n') break;  // no match from this start; try the next one
        }
    }
    return {};
}

std::optional<std::vector<std::string>> DeepLinkParser::GetSplittedPath(std::string_view link) {
    const std::string chunk = GetPathChunk(link);
    if (chunk.empty()) return std::nullopt;
    std::vector<std::string> pieces;
    for (std::string_view piece : Split(chunk, '/')) pieces.emplace_back(piece);
    return pieces;
}

std::string DeepLinkParser::GetParametersChunk(std::string_view link) {
    const std::size_t q = link.find('?');
    if (q == std::string_view::npos) return {};
    return std::string(link.substr(q + 1, LineEnd(link, q + 1) - (q + 1)));
}

std::optional<std::map<std::string, std::string>> DeepLinkParser::GetAllParameters(std::string_view link) {
    const std::string chunk = GetParametersChunk(link);
    if (chunk.empty()) return std::nullopt;
    std::map<std::string, std::string> parameters;
    for (std::string_view piece : Split(chunk, '&')) {
        if (piece.empty()) continue;
        const auto parts = Split(piece, '=');
        parameters.emplace(std::string(parts[0]), parts.size() > 1 ? std::string(parts[1]) : std::string());
    }
    return parameters;
}

std::string DeepLinkParser::GetParameterValue(std::string_view link, std::string_view parameterName) {
    const std::size_t q = link.find('?');
    if (q == std::string_view::npos) return {};
    const std::string_view query = link.substr(q + 1, LineEnd(link, q + 1) - (q + 1));
    for (std::string_view piece : Split(query, '&')) {
        if (piece.size() > parameterName.size() && piece.substr(0, parameterName.size()) == parameterName &&
            piece[parameterName.size()] == '=') {
            return std::string(piece.substr(parameterName.size() + 1));
        }
    }
    return {};
}

}  // namespace Modules::General
