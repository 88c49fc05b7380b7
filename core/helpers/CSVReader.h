#pragma once

// Comma-separated texts with a convention of their own: a comma right after a double quote does not
// separate fields, "" stands for one quote, and quote-comma-quote inside a field stands for a comma
// (the form GetJsonStringWithCsvFormat writes). Rows containing "[@comment]" are dropped.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Modules::General {

struct CSVReader {
    static constexpr std::string_view COMMENT_KEY = "[@comment]";

    // A grid indexed [field][row]; cells no row fills are empty optionals.
    using Grid = std::vector<std::vector<std::optional<std::string>>>;

    // Split at every line feed (empty pieces kept, a carriage return stays at the end of its row);
    // pieces containing the comment key are dropped.
    static std::vector<std::string> SplitCsvGridByRows(std::string_view text);
    // The fields of one row; an empty row has none. A final comma stays in the last field; a comma at
    // the very start separates an empty first field.
    static std::vector<std::string> SplitCsvLine(std::string_view line);
    // [field][row] with one more field column than the widest row and one more row than there are rows.
    static Grid SplitCsvGrid(std::string_view text);
    // Each row below the last whose first cell is not empty: its cells below the last column, each
    // followed by ", ", as one debug-log line.
    static void DebugOutputGrid(const Grid& grid);

    // The JSON text with every double quote doubled and every comma written as quote-comma-quote, so that
    // it stands as one field of a row.
    static std::string GetJsonStringWithCsvFormat(std::string_view json);

    // Creates or truncates the file and writes "key,value\n" per entry in order (UTF-8, no byte-order
    // mark). File-system errors are thrown as std::filesystem::filesystem_error.
    static void SaveCSV(const std::vector<std::pair<std::string, std::string>>& entries, const std::filesystem::path& path);
    static void SaveCSV(const std::map<std::string, std::string>& entries, const std::filesystem::path& path);
    // Appends "key,value\n" to "Assets/Resources/Texts/<fileName>.csv" below the working folder.
    static void SaveLineToCSV(std::string_view key, std::string_view value, std::string_view fileName);
};

}  // namespace Modules::General
