#pragma once

// Takes the path and the query parameters out of a deep-link text such as
// "myapp://open/level/5?x=1" (path "level/5", parameters "x=1").

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Modules::General {

struct DeepLinkParser {
    // The text that begins right after the first word character followed by "/" and ends before the
    // first "?" or at the end of the line; empty when there is none. The host is passed over because the
    // "//" before it does not follow a word character.
    static std::string GetPathChunk(std::string_view link);
    static std::string GetFullPath(std::string_view link) { return GetPathChunk(link); }
    // The path chunk split at every "/" (empty pieces kept); empty optional when the chunk is empty.
    static std::optional<std::vector<std::string>> GetSplittedPath(std::string_view link);

    // Everything after the first "?" up to the end of the line; empty when there is no "?".
    static std::string GetParametersChunk(std::string_view link);
    // Name to value for every "&"-separated piece of the parameters chunk (the value is the text between
    // the first and a second "="; a piece without "=" has an empty value; a name given twice keeps its
    // first value; empty pieces are skipped). Empty optional when the chunk is empty.
    static std::optional<std::map<std::string, std::string>> GetAllParameters(std::string_view link);

    // The value of the first query parameter whose whole name equals `parameterName` (compared as
    // plain text): the text after its "=" up to the next "&" or the end of the line. Empty when absent.
    static std::string GetParameterValue(std::string_view link, std::string_view parameterName);
};

}  // namespace Modules::General
